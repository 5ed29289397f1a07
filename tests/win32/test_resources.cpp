// The resources inside the built quelmar.exe, read as Windows reads them: the icon MAINICON, a
// single 32 x 32 image of 16 bits per pixel with its mask, and the one manifest (type 24, id 1)
// with the common controls 6.0, no elevation and no DPI awareness, and the version resource with
// the project's version and the licence's copyright line (QUELMAR_VERSION, QUELMAR_COPYRIGHT).
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::wstring programPath;

// A resource's bytes, or none when it is missing.
std::vector<std::uint8_t> Resource(HMODULE module, const wchar_t* name, const wchar_t* type)
{
    const HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    return {data, data + SizeofResource(module, found)};
}

template <typename T>
T Read(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    T value{};
    REQUIRE(offset + sizeof(T) <= bytes.size());
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

class Program {
public:
    Program() : module_(LoadLibraryExW(programPath.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~Program()
    {
        if (module_)
            FreeLibrary(module_);
    }
    HMODULE module() const { return module_; }

private:
    HMODULE module_;
};

BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names)
{
    reinterpret_cast<std::vector<std::uintptr_t>*>(names)->push_back(reinterpret_cast<std::uintptr_t>(name));
    return TRUE;
}

}  // namespace

TEST_CASE("the icon MAINICON holds one 32 x 32 image of 16 bits per pixel with a mask")
{
    const Program program;
    REQUIRE(program.module());
    const auto group = Resource(program.module(), L"MAINICON", RT_GROUP_ICON);
    REQUIRE(group.size() == 6 + 14);
    CHECK(Read<std::uint16_t>(group, 2) == 1);  // an icon
    CHECK(Read<std::uint16_t>(group, 4) == 1);  // one image
    // The directory entry: width, height, colour count, reserved, planes, bit count, size, id.
    CHECK(Read<std::uint8_t>(group, 6) == 32);
    CHECK(Read<std::uint8_t>(group, 7) == 32);
    CHECK(Read<std::uint8_t>(group, 8) == 16);
    CHECK(Read<std::uint8_t>(group, 9) == 0);
    CHECK(Read<std::uint16_t>(group, 10) == 1);
    CHECK(Read<std::uint16_t>(group, 12) == 16);
    CHECK(Read<std::uint32_t>(group, 14) == 2216);

    const auto image = Resource(program.module(), MAKEINTRESOURCEW(Read<std::uint16_t>(group, 18)), RT_ICON);
    REQUIRE(image.size() == 2216);
    const auto header = Read<BITMAPINFOHEADER>(image, 0);
    CHECK(header.biSize == sizeof(BITMAPINFOHEADER));
    CHECK(header.biWidth == 32);
    CHECK(header.biHeight == 64);  // the colours and the mask
    CHECK(header.biBitCount == 16);
    CHECK(header.biCompression == BI_RGB);
    CHECK(header.biClrUsed == 0);  // 5-5-5 without a palette

    // The picture stands on a transparent ground: the mask (bottom row first) is set in the
    // corner and clear in the middle, where the colour is not black.
    const std::size_t colours = sizeof(BITMAPINFOHEADER);
    const std::size_t mask = colours + 32 * 32 * 2;
    const auto maskBit = [&](int x, int y) { return (image[mask + (31 - y) * 4 + x / 8] >> (7 - x % 8)) & 1; };
    CHECK(maskBit(0, 0) == 1);
    CHECK(maskBit(16, 16) == 0);
    CHECK(Read<std::uint16_t>(image, colours + ((31 - 16) * 32 + 16) * 2) != 0);

    // And Windows makes an icon of it.
    std::vector<std::uint8_t> bytes = image;
    const HICON icon = CreateIconFromResourceEx(bytes.data(), DWORD(bytes.size()), TRUE, 0x00030000, 32, 32, 0);
    CHECK(icon != nullptr);
    if (icon)
        DestroyIcon(icon);
}

TEST_CASE("the one manifest asks for the common controls 6.0, no elevation and no DPI awareness")
{
    const Program program;
    REQUIRE(program.module());
    std::vector<std::uintptr_t> names;
    EnumResourceNamesW(program.module(), RT_MANIFEST, CountName, reinterpret_cast<LONG_PTR>(&names));
    REQUIRE(names == std::vector<std::uintptr_t>{1});

    const auto bytes = Resource(program.module(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    const std::string manifest(bytes.begin(), bytes.end());
    const auto has = [&manifest](std::string_view text) { return manifest.find(text) != std::string::npos; };
    CHECK(has(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"));
    CHECK(has(R"(publicKeyToken="6595b64144ccf1df" language="*")"));
    CHECK(has(R"(<assemblyIdentity type="win32" name="Quelmar.Quelmar")"));
    CHECK(has(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"));
    CHECK_FALSE(has("dpiAware"));
    CHECK_FALSE(has("supportedOS"));
}

TEST_CASE(
    "the version resource names the project's version, the licence's copyright line and the description in each "
    "language")
{
    DWORD ignored = 0;
    std::vector<std::uint8_t> info(GetFileVersionInfoSizeW(programPath.c_str(), &ignored));
    REQUIRE_FALSE(info.empty());
    REQUIRE(GetFileVersionInfoW(programPath.c_str(), 0, DWORD(info.size()), info.data()));
    const auto textIn = [&info](const wchar_t* block, const wchar_t* name) {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
        if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
            return std::wstring();
        return std::wstring(static_cast<const wchar_t*>(value), length - 1);
    };
    const auto text = [&textIn](const wchar_t* name) { return textIn(L"040704B0", name); };
    CHECK(text(L"LegalCopyright") == QUELMAR_COPYRIGHT);
    // The description in each language's block, from the translations.
    CHECK(text(L"FileDescription") == L"Quelmar, Spulenrechner");
    CHECK(textIn(L"040904B0", L"FileDescription") == L"Quelmar, Coil Calculator");
    CHECK(textIn(L"080404B0", L"FileDescription") == L"Quelmar, \u7EBF\u5708\u8BA1\u7B97\u5668");
    CHECK(textIn(L"040904B0", L"ProductVersion") == QUELMAR_VERSION);
    CHECK(text(L"FileVersion") == QUELMAR_VERSION);
    CHECK(text(L"ProductVersion") == QUELMAR_VERSION);

    void* fixed = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueW(info.data(), L"\\", &fixed, &length));
    const auto* numbers = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    const std::wstring dotted = std::to_wstring(HIWORD(numbers->dwFileVersionMS)) + L"." +
                                std::to_wstring(LOWORD(numbers->dwFileVersionMS)) + L"." +
                                std::to_wstring(HIWORD(numbers->dwFileVersionLS));
    CHECK(dotted == QUELMAR_VERSION);
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    programPath = argv[1];
    doctest::Context context;
    context.applyCommandLine(1, std::vector<const char*>{"test_win32_resources"}.data());
    return context.run();
}
