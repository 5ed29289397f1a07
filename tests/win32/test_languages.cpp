// The Win32 window in every language, built again in this process for each: every text fits its
// control in the font the control draws it with, and no character of it is missing from that
// font and its fallbacks; no two controls overlap; a Calculate gives the German digits; a failure
// box says the language's message. A screenshot of each goes into $QUELMAR_SCREENSHOTS.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>
#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "calc/range_scaling.h"
#include "form/window_description.h"
#include "form/window_layout.h"
#include "platform/decimal_mark.h"
#include "platform/failures.h"
#include "tests/core/core_testing.h"
#include "tests/win32/box_reader.h"
#include "tests/win32/com_testing.h"
#include "text/failure_text.h"
#include "text/language.h"
#include "text/texts.h"
#include "win32/application.h"
#include "win32/message_loop.h"
#include "win32/text.h"
#include "win32/text_measure.h"
#include "win32/tquelmar.h"

namespace quelmar {

namespace {

using testing::AnnotationsWork;
using testing::BoxReader;
using testing::ComApartment;

// The language for the test's scope; German again after it.
class Speaking {
public:
    explicit Speaking(std::string_view language) { SetLanguage(language); }
    ~Speaking() { SetLanguage(kSourceLanguage); }
};

// A control's rectangle in its parent's client area.
RECT PlaceOf(HWND control)
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

int Width(const RECT& r) { return r.right - r.left; }

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }

int TextWidthIn(HWND control, std::u16string_view text)
{
    const HDC dc = GetDC(control);
    const int width = TextWidth(dc, FontOf(control), text);
    ReleaseDC(control, dc);
    return width;
}

// Draws one character black on white, as the controls draw text (with the
// faces GDI links to the font), and gives the pixels.
std::vector<std::uint32_t> Drawn(HFONT font, char16_t character)
{
    constexpr int kSize = 48;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ previousFont = SelectObject(dc, font);
    RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const wchar_t text[] = {wchar_t(character), L'\0'};
    TextOutW(dc, 4, 4, text, 1);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> drawn(pixels, pixels + kSize * kSize);
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn;
}

// The characters of `text` that `font` draws as it draws a code point no face
// has (U+0378, unassigned): a box, a blank or whatever else stands for a
// missing glyph.
std::u16string Missing(HFONT font, std::u16string_view text)
{
    const std::vector<std::uint32_t> missing = Drawn(font, u'\u0378');
    std::u16string found;
    for (const char16_t c : text) {
        if (c != u' ' && found.find(c) == std::u16string::npos && Drawn(font, c) == missing)
            found += c;
    }
    return found;
}

// Writes the window's client area as it stands on the screen into a PNG file, through the
// system's own image encoder.
void SaveScreenshot(HWND window, const std::wstring& path)
{
    RECT client{};
    GetClientRect(window, &client);
    const HDC source = GetDC(window);
    const HDC dc = CreateCompatibleDC(source);
    const HBITMAP bitmap = CreateCompatibleBitmap(source, client.right, client.bottom);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(window, source);

    IWICImagingFactory* factory = nullptr;
    IWICBitmap* image = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    const bool saved = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
                       SUCCEEDED(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, &image)) &&
                       SUCCEEDED(factory->CreateStream(&stream)) &&
                       SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
                       SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
                       SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
                       SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
                       SUCCEEDED(frame->SetSize(UINT(client.right), UINT(client.bottom))) &&
                       SUCCEEDED(frame->SetPixelFormat(&format)) && SUCCEEDED(frame->WriteSource(image, nullptr)) &&
                       SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    for (IUnknown* object : std::initializer_list<IUnknown*>{frame, encoder, stream, image, factory}) {
        if (object)
            object->Release();
    }
    DeleteObject(bitmap);
    CHECK_MESSAGE(saved, "no screenshot written to ", testing::Utf8(Utf16(path)));
}

// Where a screenshot goes: languages-LANGUAGE[-WHAT].png in $QUELMAR_SCREENSHOTS; empty without it.
std::wstring ScreenshotPath(std::string_view language, std::string_view what)
{
    wchar_t folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"QUELMAR_SCREENSHOTS", folder, MAX_PATH))
        return {};
    CreateDirectoryW(folder, nullptr);
    std::wstring name = L"\\languages-";
    for (const char c : std::string(language) + std::string(what))
        name += wchar_t(c);
    return folder + name + L".png";
}

// The window as shown, with its paint done.
void ShowAndPaint(const TQuelmar& window)
{
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    UpdateWindow(window.handle());
    DispatchPendingMessages();
}

// A control's client area as it paints itself at `width`, on a background of a colour no
// control paints (magenta).
std::vector<std::uint32_t> Painted(HWND control, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    RECT all{0, 0, width, height};
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> painted(pixels, pixels + std::size_t(width) * height);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return painted;
}

// Whether a control shows its whole text: painted much wider, it draws nothing beyond its
// width, and within its width what it draws at its own.
bool ShownWhole(HWND control)
{
    constexpr int kSpare = 200;
    RECT client{};
    GetClientRect(control, &client);
    const int width = client.right;
    const int height = client.bottom;
    const std::vector<std::uint32_t> own = Painted(control, width, height);
    SetWindowPos(control, nullptr, 0, 0, width + kSpare, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    const std::vector<std::uint32_t> wide = Painted(control, width + kSpare, height);
    SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = wide.data() + std::size_t(y) * (width + kSpare);
        // Beyond the text, the control's background reaches its right edge.
        const std::uint32_t background = row[width + kSpare - 1];
        if (std::any_of(row + width, row + width + kSpare, [background](auto p) { return p != background; }))
            return false;
        if (!std::equal(row, row + width, own.data() + std::size_t(y) * width))
            return false;
    }
    return true;
}

// Whether the window's font is drawn in its own face, Tahoma, not in a stand-in.
bool DrawsTahoma(HWND control)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, FontOf(control));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return Utf16(face) == kWindowFont.face;
}

// The languages to lay out: all, or those of $QUELMAR_TEST_LANGUAGES (blank-separated).
std::vector<std::string_view> TestedLanguages()
{
    char wanted[256] = {};
    const DWORD length = GetEnvironmentVariableA("QUELMAR_TEST_LANGUAGES", wanted, sizeof(wanted));
    std::vector<std::string_view> languages;
    for (const std::string_view language : Languages()) {
        const std::string padded = " " + std::string(wanted, length < sizeof(wanted) ? length : 0) + " ";
        if (length == 0 || padded.find(" " + std::string(language) + " ") != std::string::npos)
            languages.push_back(language);
    }
    return languages;
}

// What the description lets a label and the field it names share: the designed German window
// has Label2's last dot over MaskEdit2's left edge. A label in another language ends where its
// column ends, so the same overlap at most.
int AllowedOverlap(const ControlDescription& label)
{
    const Rect& field = Describe(*label.labels).bounds;
    return std::max(0, label.bounds.left + label.bounds.width - field.left);
}

}  // namespace

TEST_CASE("German is the window as designed, whatever its font measures")
{
    const ComApartment apartment;
    const Speaking speaking(kSourceLanguage);
    const TQuelmar window(GetModuleHandleW(nullptr));
    RECT client{};
    GetClientRect(window.handle(), &client);
    const double scale = double(client.bottom) / kMainWindow.clientHeight;
    const auto scaled = [scale](int designPixels) { return int(designPixels * scale + 0.5); };
    CHECK(client.right == scaled(kMainWindow.clientWidth));
    for (const ControlDescription& d : kControls) {
        CAPTURE(d.name);
        const RECT place = PlaceOf(window.control(d.id));
        CHECK(place.left == scaled(d.bounds.left));
        CHECK(place.top == scaled(d.bounds.top));
        // A label takes the size of its caption.
        if (d.kind == ControlKind::Label) {
            CHECK(WindowText(window.control(d.id)) == InitialCaption(d.id));
            continue;
        }
        CHECK(Width(place) == scaled(d.bounds.width));
        CHECK(place.bottom - place.top == scaled(d.bounds.height));
    }
    CHECK(WindowText(window.control(Control::Label2)) == u"Resonanzfrequenz (mit ext. C) .");
}

TEST_CASE("in every language each text fits its control, in a face that has its characters, and nothing overlaps")
{
    const ComApartment apartment;
    // The screenshots show the numbers as the program does, with the regional mark.
    LoadRegionalDecimalMark();
    for (const std::string_view language : TestedLanguages()) {
        CAPTURE(language);
        const Speaking speaking(language);
        TQuelmar window(GetModuleHandleW(nullptr));
        ShowAndPaint(window);
        RECT client{};
        GetClientRect(window.handle(), &client);
        // The window's own scale (1 at 96 pixels per inch): its height is the designed one, scaled.
        const double scale = double(client.bottom) / kMainWindow.clientHeight;
        // German in Tahoma is the window as designed; in a stand-in it follows the layout's rule.
        const bool asDesigned = language == kSourceLanguage && DrawsTahoma(window.control(Control::Label1));

        for (const ControlDescription& d : kControls) {
            CAPTURE(d.name);
            const HWND control = window.control(d.id);
            const std::u16string text = WindowText(control);
            const RECT place = PlaceOf(control);
            const int textWidth = TextWidthIn(control, text);
            switch (d.kind) {
            case ControlKind::Label: CHECK(textWidth <= Width(place)); break;
            case ControlKind::PushButton:
                CHECK(textWidth + 2 * kButtonCaptionMargin * scale <= Width(place) + 1);
                break;
            case ControlKind::RadioButton:
                // The circle, then the caption.
                CHECK(textWidth + GetSystemMetrics(SM_CXMENUCHECK) <= Width(place));
                break;
            default: break;
            }
            if (d.kind == ControlKind::Label || d.kind == ControlKind::PushButton)
                CHECK(Missing(FontOf(control), text) == u"");
            // Inside its parent's client area: the window, or the panel.
            RECT parent{};
            GetClientRect(GetParent(control), &parent);
            CHECK(place.left >= 0);
            CHECK(place.top >= 0);
            CHECK(place.right <= parent.right);
            CHECK(place.bottom <= parent.bottom);

            // Every unit button's caption, result and unit is drawn whole, whatever the face.
            if (d.kind == ControlKind::RadioButton || d.kind == ControlKind::ResultField || d.unitOf)
                CHECK(ShownWhole(control));

            // German keeps its design, even where a font draws a label into its field.
            if (asDesigned)
                continue;
            for (const ControlDescription& other : kControls) {
                if (other.id <= d.id || other.panel != d.panel)
                    continue;
                CAPTURE(other.name);
                RECT a = place;
                const RECT b = PlaceOf(window.control(other.id));
                if (d.labels == other.id)
                    a.right -= int(AllowedOverlap(d) * scale + 0.5);
                CHECK_FALSE(Overlap(a, b));
            }
        }

        // The widest results and every unit of the ladders, drawn whole.
        if (!asDesigned) {
            for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
                CAPTURE(char(digit));
                for (const SavedTextPosition result : {kSavedSelfCap, kSavedInductance}) {
                    window.setText(result, WidestResult(digit));
                    CHECK(ShownWhole(window.control(FieldAt(result))));
                }
            }
            for (const std::u16string_view unit : kCapacitanceUnits) {
                CAPTURE(testing::Utf8(unit));
                window.setCapUnitCaption(unit);
                CHECK(ShownWhole(window.control(Control::CLabel)));
            }
            for (const std::u16string_view unit : kInductanceUnits) {
                CAPTURE(testing::Utf8(unit));
                window.setIndUnitCaption(unit);
                CHECK(ShownWhole(window.control(Control::LLabel)));
                CHECK(PlaceOf(window.control(Control::LLabel)).right <= client.right);
            }
            for (const SavedTextPosition result : {kSavedSelfCap, kSavedInductance})
                window.setText(result, InitialTexts()[result]);
            window.setCapUnitCaption(u"pF");
            window.setIndUnitCaption(u"mH");
        }

        // The warning, as wide as its text, keeps the designed centre, moved by half of any
        // growth of the labels' column (which moves the fields).
        if (language != kSourceLanguage) {
            const Rect& designed = Describe(Control::Label6).bounds;
            const double growth =
                PlaceOf(window.control(Control::MaskEdit1)).left / scale - Describe(Control::MaskEdit1).bounds.left;
            const RECT warning = PlaceOf(window.control(Control::Label6));
            const double centre = (designed.left + designed.width / 2.0 + growth / 2.0) * scale;
            CHECK(std::abs((warning.left + warning.right) / 2.0 - centre) <= 1.5 * scale);
        }

        // Painted anew: the checks above resized and repainted controls off screen.
        RedrawWindow(window.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        DispatchPendingMessages();
        if (const std::wstring path = ScreenshotPath(language, ""); !path.empty())
            SaveScreenshot(window.handle(), path);
        window.showWarning();
        UpdateWindow(window.handle());
        DispatchPendingMessages();
        if (const std::wstring path = ScreenshotPath(language, "-warning"); !path.empty())
            SaveScreenshot(window.handle(), path);
        window.hideWarning();
    }
}

TEST_CASE("in every language a Calculate gives the German digits, and a failure box the language's message")
{
    const ComApartment apartment;
    LoadRegionalDecimalMark();
    std::u16string germanResults;
    std::u16string germanMessage;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const HFONT boxFont = CreateFontIndirectW(&metrics.lfMessageFont);
    for (const std::string_view language : Languages()) {
        CAPTURE(language);
        const Speaking speaking(language);
        TQuelmar window(GetModuleHandleW(nullptr));
        ShowAndPaint(window);
        const std::u16string mark(1, DecimalMark());
        window.setText(kSavedCapacitance, u"33" + mark + u"3");
        SendMessageW(window.control(Control::Button1), BM_CLICK, 0, 0);
        const std::u16string results = window.text(kSavedSelfCap) + u" " + WindowText(window.control(Control::CLabel)) +
                                       u", " + window.text(kSavedInductance) + u" " +
                                       WindowText(window.control(Control::LLabel));
        if (language == kSourceLanguage)
            germanResults = results;
        CHECK(results == germanResults);

        BoxReader box;
        window.setText(kSavedFreq2, u"a%sb");
        const std::u16string message = box.text();
        // The typed text is quoted as typed, in the language's own words around it.
        CHECK(message == ReportText(Substitute(Translate(text::kNotANumber), u"%s", u"a%sb"), language));
        // A sentence ends once, in the language's own full stop.
        const bool ideographic = language == "zh_CN" || language == "ja";
        CHECK(message.ends_with(ideographic ? u"。" : u"."));
        CHECK_FALSE(message.ends_with(u"。。"));
        CHECK(message.find(u"。.") == std::u16string::npos);
        if (language == kSourceLanguage)
            germanMessage = message;
        else
            CHECK(message != germanMessage);
        CHECK(Missing(boxFont, message) == u"");
    }
    DeleteObject(boxFont);
}

}  // namespace quelmar
