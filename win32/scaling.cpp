#include "win32/scaling.h"

#include "win32/text.h"

namespace quelmar {

namespace {

// Negative: the height of the characters, without internal leading.
HFONT CreateFontOfHeight(const FontDescription& font, int pixelHeight)
{
    return CreateFontW(-pixelHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       Wide(font.face).c_str());
}

}  // namespace

Scaling Scaling::Measure()
{
    const HDC screen = GetDC(nullptr);
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    const HFONT font =
        CreateFontOfHeight(kWindowFont, MulDiv(kWindowFont.pixelHeight, dotsPerInch, kDesignDotsPerInch));
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    const bool measured = GetTextMetricsW(screen, &metrics) && metrics.tmHeight > 0;
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return Scaling(measured ? int(metrics.tmHeight) : kDesignTextHeight);
}

RECT Scaling::rect(const Rect& design) const
{
    const int left = (*this)(design.left);
    const int top = (*this)(design.top);
    return {left, top, left + (*this)(design.width), top + (*this)(design.height)};
}

HFONT Scaling::createFont(const FontDescription& font) const
{
    return CreateFontOfHeight(font, (*this)(font.pixelHeight));
}

}  // namespace quelmar
