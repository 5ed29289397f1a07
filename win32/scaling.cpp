#include "win32/scaling.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/language.h"
#include "win32/text.h"

namespace quelmar {

namespace {

// Negative: the height of the characters, without internal leading.
HFONT CreateFontOfHeight(std::u16string_view face, const FontDescription& font, int pixelHeight)
{
    return CreateFontW(-pixelHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       Wide(face).c_str());
}

// Tahoma and Times New Roman have no Chinese or Japanese. Windows links Tahoma to a CJK face of its
// own (MS UI Gothic first, whose Japanese forms are wrong for Chinese); Wine 8 links it to none
// that Debian has, and draws boxes. So these languages take their own UI face, the first one
// installed: Windows' own, then Debian's fonts-noto-cjk, which Wine finds through fontconfig.
struct LanguageFaces {
    std::string_view language;
    std::array<std::u16string_view, 4> faces;
};
constexpr std::array<LanguageFaces, 2> kLanguageFaces{{
    {"zh_CN", {u"Microsoft YaHei UI", u"Microsoft YaHei", u"SimSun", u"Noto Sans CJK SC"}},
    {"ja", {u"Yu Gothic UI", u"Meiryo UI", u"MS UI Gothic", u"Noto Sans CJK JP"}},
}};

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool Installed(std::u16string_view face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const std::wstring name = Wide(face.substr(0, LF_FACESIZE - 1));
    std::copy(name.begin(), name.end(), wanted.lfFaceName);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The face a font of the description takes in the current language.
std::u16string_view FaceFor(const FontDescription& font)
{
    for (const LanguageFaces& entry : kLanguageFaces) {
        if (entry.language != CurrentLanguage())
            continue;
        for (const std::u16string_view face : entry.faces) {
            if (Installed(face))
                return face;
        }
    }
    return font.face;
}

}  // namespace

Scaling Scaling::Measure()
{
    const HDC screen = GetDC(nullptr);
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    // The designed face in every language: the layout's scale is the same in all.
    const HFONT font = CreateFontOfHeight(kWindowFont.face, kWindowFont,
                                          MulDiv(kWindowFont.pixelHeight, dotsPerInch, kDesignDotsPerInch));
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

HFONT Scaling::createFont(const FontDescription& font, bool translated) const
{
    return CreateFontOfHeight(translated ? FaceFor(font) : font.face, font, (*this)(font.pixelHeight));
}

}  // namespace quelmar
