// The version resource that Windows shows for stealcalc.exe (the test runs in its folder).
#include <cwchar>
#include <string>
#include <vector>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(VersionResource, NamesTheProductItsVersionAndWhatItIs)
{
    const wchar_t *const program = L"stealcalc.exe";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    ASSERT_GT(size, 0U) << "no version resource";
    std::vector<char> resource(size);
    ASSERT_NE(GetFileVersionInfoW(program, 0, size, resource.data()), FALSE);

    // Looks up one entry of the string table. An absent entry gives "(missing)", so the comparison
    // fails with a readable text instead of using a null pointer.
    const auto text = [&resource](const std::wstring &name) {
        const std::wstring path = L"\\StringFileInfo\\040904b0\\" + name;
        void *value = nullptr;
        UINT length = 0;
        if (VerQueryValueW(resource.data(), path.c_str(), &value, &length) == FALSE) {
            return std::wstring(L"(missing)");
        }
        const auto *characters = static_cast<const wchar_t *>(value);
        // The value points into the resource and its length may count the closing null; stopping
        // at the null, and at the length at the latest, gives a text that compares equal to a
        // plain literal.
        return std::wstring(characters, wcsnlen(characters, length));
    };
    EXPECT_EQ(text(L"ProductName"), L"pokercalcs");
    EXPECT_EQ(text(L"ProductVersion"), PROJECT_VERSION_TEXT);
    EXPECT_EQ(text(L"FileVersion"), PROJECT_VERSION_TEXT);
    EXPECT_EQ(text(L"OriginalFilename"), L"stealcalc.exe");
    EXPECT_EQ(
        text(L"FileDescription"), L"Fold equity that a repeated steal raise needs to break even");

    void *fixed = nullptr;
    UINT length = 0;
    // The root path gives the fixed binary block, stored apart from the strings, so the two could
    // disagree.
    ASSERT_NE(VerQueryValueW(resource.data(), L"\\", &fixed, &length), FALSE);
    const auto *numbers = static_cast<const VS_FIXEDFILEINFO *>(fixed);
    // MAKELONG takes the low half first: version 1.2.3 gives 0x00010002 here and 0x00030000 below.
    EXPECT_EQ(numbers->dwProductVersionMS, MAKELONG(PROJECT_VERSION_MINOR, PROJECT_VERSION_MAJOR));
    EXPECT_EQ(numbers->dwProductVersionLS, MAKELONG(0, PROJECT_VERSION_PATCH));
}

} // namespace
