#include "win32/text_measure.h"

#include "win32/text.h"

namespace quelmar {

GdiTextMeasure::GdiTextMeasure(const Scaling& scale, FontOf fontOf)
    : scale_(scale), fontOf_(std::move(fontOf)), dc_(CreateCompatibleDC(nullptr))
{
}

GdiTextMeasure::~GdiTextMeasure() { DeleteDC(dc_); }

double GdiTextMeasure::Width(std::u16string_view text, const FontDescription& font) const
{
    return scale_.toDesign(TextWidth(dc_, fontOf_(font), text));
}

int TextWidth(HDC dc, HFONT font, std::u16string_view text)
{
    const std::wstring wide = Wide(text);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &extent);
    SelectObject(dc, previous);
    return int(extent.cx);
}

}  // namespace quelmar
