// drawcalc.exe driven from another process as a user and a screen reader meet it: its controls
// read with window messages, keys typed through the system's input, its resources read from the
// program file.
#include "designed_window.h"
#include "running_program.h"
#include "typed_calculations.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <tlhelp32.h>

#include <cctype>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

void setText(HWND window, const char *text)
{
    const std::wstring wide(text, text + std::strlen(text)); // ASCII
    // The system copies WM_SETTEXT's string into the receiving process, so a pointer from this one
    // may be sent.
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// Keys typed as the keyboard types them, into whatever window has the focus.
void typeKey(WORD key, bool shift = false)
{
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD code, DWORD flags) {
        INPUT input {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (shift) {
        add(VK_SHIFT, 0);
    }
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (shift) {
        add(VK_SHIFT, KEYEVENTF_KEYUP);
    }
    // One call keeps the events together, with no other input in between. Shift+Tab is four of
    // them: Shift down, Tab down, Tab up, Shift up. Leaving out the last would keep Shift pressed
    // for later keys.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TEST(DrawcalcWindow, ShowsTheDesignedWindowAndControls)
{
    RunningProgram program;
    ASSERT_NE(program.window(), nullptr) << "no visible window titled \"Vell EV calculator\"";

    EXPECT_EQ(classOf(program.window()), L"TForm1");
    RECT client {};
    GetClientRect(program.window(), &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, designedClientWidth);
    EXPECT_EQ(client.bottom, designedClientHeight);
    RECT frame {};
    GetWindowRect(program.window(), &frame);
    // The form is created at 0, 0, and scaleTo resizes it with SWP_NOMOVE.
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);

    const std::vector<HWND> controls = program.controls();
    // Fatal on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(controls.size(), designedControls.size());
    for (std::size_t index = 0; index < controls.size(); ++index) {
        const DesignedControl &designed = designedControls.at(index);
        SCOPED_TRACE(testing::Message() << "control " << index);
        // Window class names ignore case: the program asks for "STATIC" where the table has
        // "Static".
        EXPECT_EQ(_wcsicmp(classOf(controls[index]).c_str(), designed.className), 0);
        EXPECT_EQ(textOf(controls[index]), designed.text);
        // A label whose size is its text's in the designed font shows that font, uncut.
        EXPECT_EQ(boundsInParent(controls[index]), expectedBounds(designed, 96));
        const auto style = static_cast<DWORD>(GetWindowLongW(controls[index], GWL_STYLE));
        // The bit of ES_READONLY means something else in a static control's style, so labels are
        // left out of the test.
        EXPECT_EQ(!isLabel(designed) && (style & ES_READONLY) != 0, designed.readOnly);
    }
}

// The manifest's dependency at work: common controls 6 come from the side-by-side store, the
// system folder's comctl32.dll is version 5.
TEST(DrawcalcWindow, DrawsWithCommonControls6)
{
    RunningProgram program;
    ASSERT_NE(program.window(), nullptr);

    std::wstring loaded;
    HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetProcessId(program.process()));
    ASSERT_NE(modules, INVALID_HANDLE_VALUE);
    MODULEENTRY32W module {};
    // Module32FirstW fails unless the structure's size is filled in beforehand.
    module.dwSize = sizeof(module);
    BOOL more = Module32FirstW(modules, &module);
    // If no module matches, the path stays empty and both searches below fail.
    while (more != FALSE) {
        if (_wcsicmp(module.szModule, L"comctl32.dll") == 0) {
            loaded = module.szExePath;
        }
        more = Module32NextW(modules, &module);
    }
    CloseHandle(modules);

    // The case of a module's path is not fixed, and the texts searched for are in lower case.
    for (wchar_t &character : loaded) {
        character = static_cast<wchar_t>(towlower(character));
    }
    // A side-by-side folder is named after its assembly, key token and version. The second text
    // stops after "6.0.", so any build of 6.0 matches.
    EXPECT_NE(loaded.find(L"\\winsxs\\"), std::wstring::npos) << "comctl32.dll from elsewhere";
    EXPECT_NE(
        loaded.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << "not version 6";
}

TEST(DrawcalcWindow, TabAndShiftTabWalkTheRowsFromTheButton)
{
    RunningProgram program;
    ASSERT_NE(program.window(), nullptr);
    ASSERT_TRUE(program.bringToFront());
    // The button stands first and last: with seven focusable controls, the seventh Tab comes back
    // round to it.
    const std::vector<DesignedIndex> tabOrder {calculateButton, moneyToCallField, winningsField,
        knownCardsField, outsField, callEvField, foldEvField, calculateButton};

    // Typed keys go to whatever has the focus, so the first Tab waits until the button has it.
    ASSERT_TRUE(program.waitForFocusOn(program.control(tabOrder.front())));
    for (std::size_t step = 1; step < tabOrder.size(); ++step) {
        typeKey(VK_TAB);
        // The program handles input in its own time; waiting here keeps each Tab matched to its
        // expected control.
        EXPECT_TRUE(program.waitForFocusOn(program.control(tabOrder[step]))) << "Tab " << step;
    }
    // The focus is on the button again, so going backwards wraps round to the last field.
    typeKey(VK_TAB, true);
    EXPECT_TRUE(program.waitForFocusOn(program.control(foldEvField))) << "Shift+Tab";
}

// Each row of typedCalculations becomes a separate test, and each starts its own copy of the
// program.
class DrawcalcCalculation : public testing::TestWithParam<TypedCalculation> { };

TEST_P(DrawcalcCalculation, ClickShowsTheResults)
{
    const TypedCalculation &row = GetParam();
    RunningProgram program;
    ASSERT_NE(program.window(), nullptr);
    setText(program.control(moneyToCallField), row.moneyToCall);
    setText(program.control(winningsField), row.winnings);
    setText(program.control(knownCardsField), row.knownCards);
    setText(program.control(outsField), row.outs);

    // Twice: nothing is kept from the first click.
    for (int click = 0; click < 2; ++click) {
        // SendMessageW returns only after the button has notified its parent and Button1Click has
        // run, so the results can be read at once.
        SendMessageW(program.control(calculateButton), BM_CLICK, 0, 0);
        const std::string callEv = row.callEv;
        const std::string foldEv = row.foldEv;
        EXPECT_EQ(textOf(program.control(callEvField)), std::wstring(callEv.begin(), callEv.end()));
        EXPECT_EQ(textOf(program.control(foldEvField)), std::wstring(foldEv.begin(), foldEv.end()));
    }
    const std::string moneyToCall = row.moneyToCall;
    // Calculating leaves the typed input as it was.
    EXPECT_EQ(textOf(program.control(moneyToCallField)),
        std::wstring(moneyToCall.begin(), moneyToCall.end()));
}

INSTANTIATE_TEST_SUITE_P(TypedCalculations, DrawcalcCalculation,
    testing::ValuesIn(typedCalculations), [](const testing::TestParamInfo<TypedCalculation> &row) {
        // Test names may hold only letters, digits and underscores, so "10.5, 9" would become
        // "10_5__9". Two rows must not end up with the same name, as GoogleTest rejects
        // duplicates.
        std::string name;
        for (const char character : std::string_view(row.param.name)) {
            // The cast matters: isalnum is undefined for negative values, which a plain char can
            // hold.
            name += std::isalnum(static_cast<unsigned char>(character)) != 0 ? character : '_';
        }
        return name;
    });

// One key pressed on one control. The number of tabs and the focus describe the same place twice,
// and the test checks that they agree before it presses the key: four Tabs from the button pass
// the money, winnings and known cards fields and reach the outs field.
struct KeyPress {
    const char *name;
    int tabs; // from the button, where the focus starts
    DesignedIndex focus; // where they take it
    WORD key;
    bool calculates;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter;
// otherwise it would show raw bytes.
void PrintTo(const KeyPress &press, std::ostream *out)
{
    *out << press.name;
}

class DrawcalcKey : public testing::TestWithParam<KeyPress> { };

TEST_P(DrawcalcKey, PressesOnlyTheFocusedButton)
{
    const KeyPress &press = GetParam();
    RunningProgram program;
    ASSERT_NE(program.window(), nullptr);
    ASSERT_TRUE(program.bringToFront());
    setText(program.control(moneyToCallField), "10");
    setText(program.control(winningsField), "100");
    setText(program.control(knownCardsField), "6");
    setText(program.control(outsField), "9");
    // Setting the texts does not move the focus, so the Tabs below are counted from the button.
    ASSERT_TRUE(program.waitForFocusOn(program.control(calculateButton)));
    for (int tab = 0; tab < press.tabs; ++tab) {
        typeKey(VK_TAB);
    }
    HWND focused = program.control(press.focus);
    ASSERT_TRUE(program.waitForFocusOn(focused));

    // A button clicks when Space is released, so that row depends on the key-up event. Enter is
    // acted on at key down, by handleDialogKey.
    typeKey(press.key);
    // Keys are handled in the order typed: once the focus has moved on, the key was handled.
    typeKey(VK_TAB);
    ASSERT_TRUE(eventually([&] { return program.focus() != focused; }));

    // With the inputs 10, 100, 6 and 9, the expected texts equal 100 * 9 / 46 and -10 * 37 / 46,
    // to 15 significant digits. Without a calculation both fields keep the empty text they were
    // created with.
    EXPECT_EQ(textOf(program.control(callEvField)), press.calculates ? L"19.5652173913043" : L"");
    EXPECT_EQ(textOf(program.control(foldEvField)), press.calculates ? L"-8.04347826086957" : L"");
}

INSTANTIATE_TEST_SUITE_P(Keys, DrawcalcKey,
    testing::Values(KeyPress {"Enter_on_the_button", 0, calculateButton, VK_RETURN, true},
        KeyPress {"Space_on_the_button", 0, calculateButton, VK_SPACE, true},
        KeyPress {"Enter_in_the_outs_field", 4, outsField, VK_RETURN, false}),
    [](const testing::TestParamInfo<KeyPress> &row) { return std::string(row.param.name); });

TEST(DrawcalcWindow, ResultsRefuseTypingButCanBeSelectedAndCopied)
{
    RunningProgram program;
    ASSERT_NE(program.window(), nullptr);
    setText(program.control(moneyToCallField), "10");
    setText(program.control(winningsField), "100");
    setText(program.control(knownCardsField), "6");
    setText(program.control(outsField), "9");
    SendMessageW(program.control(calculateButton), BM_CLICK, 0, 0);
    HWND callEv = program.control(callEvField);

    // Sent straight to the field, so the focus plays no part. A read-only edit ignores the
    // character but still answers selection and copy messages.
    SendMessageW(callEv, WM_CHAR, L'7', 0);
    // From 0 to -1 selects the whole text.
    SendMessageW(callEv, EM_SETSEL, 0, -1);
    SendMessageW(callEv, WM_COPY, 0, 0);

    EXPECT_EQ(textOf(callEv), L"19.5652173913043");
    ASSERT_NE(OpenClipboard(nullptr), FALSE);
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    // The handle belongs to the clipboard: the text is copied out before CloseClipboard, and the
    // memory is unlocked but not freed.
    const std::wstring copied
        = data != nullptr ? std::wstring(static_cast<const wchar_t *>(GlobalLock(data))) : L"";
    if (data != nullptr) {
        GlobalUnlock(data);
    }
    CloseClipboard();
    EXPECT_EQ(copied, L"19.5652173913043");
}

TEST(DrawcalcWindow, ClosingEndsTheProgramWithExitCodeZero)
{
    RunningProgram program;
    ASSERT_NE(program.window(), nullptr);

    // Posted as the close button would cause it: the default handling of WM_CLOSE destroys the
    // window, WM_DESTROY posts the quit message and the loop ends.
    PostMessageW(program.window(), WM_CLOSE, 0, 0);

    // Fatal on a timeout, since a process still running has no final exit code to compare.
    ASSERT_EQ(WaitForSingleObject(program.process(), 10'000), WAIT_OBJECT_0);
    // Starts at a value other than 0, so a failed query cannot pass for a clean exit.
    DWORD exitCode = 99;
    GetExitCodeProcess(program.process(), &exitCode);
    EXPECT_EQ(exitCode, 0U);
}

// The program file's resources, read as data.
class DrawcalcResources : public testing::Test {
protected:
    void SetUp() override
    {
        // Mapped as data only: none of the program's code runs, and its resources can still be
        // looked up.
        program = LoadLibraryExW(programPath().c_str(), nullptr,
            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(program, nullptr)
            << "cannot read " << programPath().size() << " error " << GetLastError();
    }
    void TearDown() override { FreeLibrary(program); }

    // Returns a view into the mapped file, valid until TearDown unloads it. It is empty when the
    // resource is missing. Resource data need not end in a null, so the length comes from
    // SizeofResource.
    [[nodiscard]] std::string_view resource(const wchar_t *name, const wchar_t *type) const
    {
        HRSRC found = FindResourceW(program, name, type);
        if (found == nullptr) {
            return {};
        }
        return {static_cast<const char *>(LockResource(LoadResource(program, found))),
            SizeofResource(program, found)};
    }

    HMODULE program {};
};

TEST_F(DrawcalcResources, ManifestAsksForThemedControlsAndTheInvokersRights)
{
    const std::string_view manifest = resource(CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    ASSERT_FALSE(manifest.empty()) << "no manifest";

    // Only the first dependentAssembly element is searched, so a matching attribute elsewhere,
    // such as the program's own identity, does not count. If the element is missing, substr throws
    // and the test fails.
    const std::string_view dependency = manifest.substr(manifest.find("<dependentAssembly>"),
        manifest.find("</dependentAssembly>") - manifest.find("<dependentAssembly>"));
    for (const char *attribute : {R"(type="win32")", R"(name="Microsoft.Windows.Common-Controls")",
             R"(version="6.0.0.0")", R"(processorArchitecture="*")",
             R"(publicKeyToken="6595b64144ccf1df")", R"(language="*")"}) {
        EXPECT_NE(dependency.find(attribute), std::string_view::npos) << attribute;
    }
    // These are compared as literal text: the same settings with other spacing or attribute order
    // would not match.
    for (const char *entry : {R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
             ">PerMonitorV2</dpiAwareness>",
             R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)"}) {
        EXPECT_NE(manifest.find(entry), std::string_view::npos) << entry;
    }
}

#pragma pack(push, 2)
// Packed to 2 bytes this takes 14 bytes, as an entry does in the resource. Default alignment would
// pad it to 16, and the size check below would ask for 22 bytes instead of 20.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(DrawcalcResources, MainIconIsOneImageOf32By32At32Bits)
{
    const std::string_view group = resource(L"MAINICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6U + sizeof(IconGroupEntry)) << "no icon group MAINICON";
    WORD header[3] {};
    // Copied out rather than read through a cast pointer, which would assume an alignment and a
    // type that the bytes do not promise.
    std::memcpy(header, group.data(), sizeof(header));
    // The three words are a reserved one, the type, where 1 means icon, and the number of images.
    EXPECT_EQ(header[1], 1) << "not an icon group";
    ASSERT_EQ(header[2], 1) << "images in the group";
    IconGroupEntry entry {};
    std::memcpy(&entry, group.data() + sizeof(header), sizeof(entry));
    EXPECT_EQ(entry.width, 32);
    EXPECT_EQ(entry.height, 32);
    EXPECT_EQ(entry.bitCount, 32);

    // The group only describes its images. The pixels are in a separate RT_ICON resource, found by
    // the id in the entry.
    const std::string_view image = resource(MAKEINTRESOURCEW(entry.id), RT_ICON);
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER bitmap {};
    std::memcpy(&bitmap, image.data(), sizeof(bitmap));
    EXPECT_EQ(bitmap.biWidth, 32);
    EXPECT_EQ(bitmap.biHeight, 64); // the colours and the mask
    EXPECT_EQ(bitmap.biBitCount, 32);
}

TEST_F(DrawcalcResources, VersionNamesTheProductAndTheWindow)
{
    // The size is 0 when the file has no version resource, which leaves the vector empty.
    std::vector<char> version(GetFileVersionInfoSizeW(programPath().c_str(), nullptr));
    ASSERT_FALSE(version.empty()) << "no version resource";
    ASSERT_NE(GetFileVersionInfoW(
                  programPath().c_str(), 0, static_cast<DWORD>(version.size()), version.data()),
        FALSE);
    const auto text = [&version](const wchar_t *name) {
        // The strings are stored under a language and code page; those filed under another pair
        // would come back as missing.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        void *value = nullptr;
        UINT length = 0;
        if (VerQueryValueW(version.data(), path.c_str(), &value, &length) == FALSE) {
            // A visible marker, so a failed comparison shows that the string was absent and not
            // merely different.
            return std::wstring(L"(missing)");
        }
        // The reported length can include the terminating null; wcsnlen stops before it and never
        // reads past the value.
        return std::wstring(static_cast<const wchar_t *>(value),
            wcsnlen(static_cast<const wchar_t *>(value), length));
    };
    EXPECT_EQ(text(L"ProductName"), L"pokercalcs");
    EXPECT_EQ(text(L"ProductVersion"), PROJECT_VERSION_TEXT);
    EXPECT_EQ(text(L"FileDescription"), L"Vell EV calculator");
    EXPECT_EQ(text(L"OriginalFilename"), L"drawcalc.exe");
}

} // namespace
