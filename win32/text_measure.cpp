/*
 * Measures text in a memory device context kept for the object's lifetime; each measurement
 * selects its font and then puts the previous one back, so that no font stays selected when its
 * owner deletes it.
 */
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
    // With a measured text height of 26, 100 pixels give 100 * 13 / 26 = 50.
    return scale_.toDesign(TextWidth(dc_, fontOf_(font), text));
}

bool GdiTextMeasure::DrawsDesignedFaces() const
{
    const HGDIOBJ previous = SelectObject(dc_, fontOf_(kWindowFont));
    wchar_t face[LF_FACESIZE] = {};
    const int length = GetTextFaceW(dc_, LF_FACESIZE, face);
    SelectObject(dc_, previous);
    // GetTextFaceW names the face GDI actually selected, so a substitute differs here.
    return length > 0 && Utf16(face) == kWindowFont.face;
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
