// The Windows console layer on a real console (under Wine, the console that Wine makes on a
// pseudo-terminal). Keys go into the console's input as typing puts them there.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <io.h>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <windows.h>

#include <gtest/gtest.h>

#include "descriptor_streams.h"
#include "stream_number_reading.h"
#include "terminal_pause.h"

namespace {

using namespace std::chrono_literals;

// Returns INVALID_HANDLE_VALUE, not null, when the process has no console, so that is the value
// SetUp compares with.
HANDLE openConsole(const wchar_t *name)
{
    // Both access rights are asked for because each handle is used both ways: keys are written
    // into the input and its mode is read, and the output is filled and then read back.
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, 0, nullptr);
}

// The tests put keys in through input_, while the code under test reads them through inputFd_, a
// descriptor over the same handle. The screen is set up and inspected through output_.
class WindowsConsole : public testing::Test {
protected:
    void SetUp() override
    {
        input_ = openConsole(L"CONIN$");
        output_ = openConsole(L"CONOUT$");
        ASSERT_NE(input_, INVALID_HANDLE_VALUE) << "no console: run under wine-run.sh --console";
        ASSERT_NE(output_, INVALID_HANDLE_VALUE);
        // Keys that an earlier test left unread would otherwise be read here and counted by
        // pendingEvents().
        ASSERT_NE(FlushConsoleInputBuffer(input_), FALSE);
        // A blank screen: the tests of one run share the console.
        const CONSOLE_SCREEN_BUFFER_INFO info = screen();
        DWORD done = 0;
        // The fill runs on from the end of one row to the next, so one call covers the whole
        // buffer: 80 by 25 would take 2000 blanks. It does not move the cursor.
        FillConsoleOutputCharacterW(output_, L' ',
            static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y), COORD {0, 0},
            &done);
        ASSERT_NE(GetConsoleMode(input_, &inputMode_), FALSE);
        // The descriptor owns the handle from here on.
        inputFd_ = _open_osfhandle(reinterpret_cast<intptr_t>(input_), _O_RDONLY);
        ASSERT_GE(inputFd_, 0);
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion ended SetUp early, so the descriptor may still be
        // -1. Closing it also closes input_, which therefore gets no CloseHandle of its own.
        if (inputFd_ >= 0) {
            _close(inputFd_);
        }
        CloseHandle(output_);
    }

    // Puts a press and its release into the queue in one call. A reader that takes only the press
    // leaves the release behind, which pendingEvents() then shows. A character of 0 with a virtual
    // key stands for a key that types nothing, such as Shift.
    void press(wchar_t character, WORD virtualKey = 0)
    {
        INPUT_RECORD events[2] {};
        for (int i = 0; i < 2; ++i) {
            events[i].EventType = KEY_EVENT;
            KEY_EVENT_RECORD &key = events[i].Event.KeyEvent;
            key.bKeyDown = i == 0 ? TRUE : FALSE;
            key.wRepeatCount = 1;
            key.wVirtualKeyCode = virtualKey;
            key.uChar.UnicodeChar = character;
        }
        DWORD written = 0;
        ASSERT_NE(WriteConsoleInputW(input_, events, 2, &written), FALSE);
    }

    // Each character as a key; "\r" is the Enter key.
    void typeKeys(std::wstring_view keys)
    {
        // A failed assertion inside press() returns from press() only, so the remaining keys are
        // still sent.
        for (const wchar_t key : keys) {
            press(key, key == L'\r' ? VK_RETURN : 0);
        }
    }

    // Counts event records, not characters, and removes none: typeKeys(L"4\r") on an empty queue
    // adds four, a press and a release for each key.
    DWORD pendingEvents() const
    {
        DWORD count = 0;
        GetNumberOfConsoleInputEvents(input_, &count);
        return count;
    }

    CONSOLE_SCREEN_BUFFER_INFO screen() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info {};
        GetConsoleScreenBufferInfo(output_, &info);
        return info;
    }

    // The characters of the whole screen buffer that are not blank.
    std::wstring visibleText() const
    {
        const CONSOLE_SCREEN_BUFFER_INFO info = screen();
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        std::wstring text;
        for (SHORT y = 0; y < info.dwSize.Y; ++y) {
            DWORD read = 0;
            // Each row is read into the same buffer and its characters are appended without a
            // separator, so the result tells which characters are shown but not where.
            ReadConsoleOutputCharacterW(
                output_, row.data(), static_cast<DWORD>(row.size()), COORD {0, y}, &read);
            for (const wchar_t c : row) {
                if (c != L' ' && c != L'\0') {
                    text += c;
                }
            }
        }
        return text;
    }

    // The position counts from 0 in the buffer, not the window. The cursor stays behind the text:
    // "top" at (0, 0) leaves it in column 3.
    void writeAt(SHORT x, SHORT y, std::string_view text)
    {
        SetConsoleCursorPosition(output_, COORD {x, y});
        DWORD written = 0;
        WriteConsoleA(output_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE output_ = INVALID_HANDLE_VALUE;
    DWORD inputMode_ = 0;
    int inputFd_ = -1;
};

TEST_F(WindowsConsole, OnlyAConsoleIsATerminal)
{
    EXPECT_TRUE(isTerminal(inputFd_));
    // The C runtime counts the NUL device as a terminal too.
    const int nul = _open("NUL", _O_RDONLY);
    ASSERT_GE(nul, 0);
    EXPECT_FALSE(isTerminal(nul));
    _close(nul);
}

TEST_F(WindowsConsole, ReadsLinesAndDropsTheRestAndLinesTypedAhead)
{
    DescriptorReader reader(inputFd_);
    std::istream in(&reader);
    // Both lines are typed before anything is read, so the first read finds a surplus number in
    // its own line and a whole line behind it.
    typeKeys(L"10 3 7 5\r4 1 3\r");
    double number = 0;
    for (const double expected : {10.0, 3.0, 7.0}) {
        ASSERT_TRUE(readNumber(in, number));
        EXPECT_EQ(number, expected);
    }
    EXPECT_GT(pendingEvents(), 0U) << "the second line is still in the console";

    // The leftovers sit in two places, the 5 in the stream's buffer and the second line in the
    // console, so the call needs both the stream and the descriptor.
    dropTypedAhead(in, inputFd_);
    EXPECT_EQ(in.rdbuf()->in_avail(), 0) << "the 5 and the line end are still buffered";
    EXPECT_EQ(pendingEvents(), 0U) << "the line typed ahead is still in the console";
    typeKeys(L"2.5\r");
    // Reading 2.5 shows that neither the 5 nor the 4 of the dropped input comes first.
    ASSERT_TRUE(readNumber(in, number));
    EXPECT_EQ(number, 2.5);
}

TEST_F(WindowsConsole, CtrlZAtTheStartOfALineEndsInputAndInsideALineDoesNot)
{
    {
        DescriptorReader reader(inputFd_);
        std::istream in(&reader);
        typeKeys(L"\x1a\r");
        EXPECT_EQ(in.get(), std::char_traits<char>::eof());
        EXPECT_EQ(reader.readError(), 0);
        // The end is final: nothing is read past it.
        typeKeys(L"4\r");
        // Without clear() the stream would refuse by its own eofbit, and the reader would not be
        // asked again.
        in.clear();
        EXPECT_EQ(in.get(), std::char_traits<char>::eof());
        // Takes the unread 4 out of the console. Otherwise the next reader would get that line
        // first, and the character after its number would be a line end, not 0x1a.
        dropTypedAhead(in, inputFd_);
    }
    DescriptorReader reader(inputFd_);
    std::istream in(&reader);
    typeKeys(L"4\x1a\r");
    double number = 0;
    ASSERT_TRUE(readNumber(in, number));
    EXPECT_EQ(number, 4.0);
    EXPECT_EQ(in.get(), 0x1a);
}

// A modifier alone is no key press; the key is taken from the input without an echo, the
// rest of it (its release) dropped, and the console's modes are left as they were.
TEST_F(WindowsConsole, KeyWaitTakesOneKeyWithoutEcho)
{
    writeAt(0, 0, "Press enter for a new calculation\r\n");
    const COORD cursor = screen().dwCursorPosition;
    press(0, VK_SHIFT);
    // The wait blocks, so it runs on a thread of its own while this one sends keys.
    auto wait = std::async(std::launch::async, [this] { return waitForKeyPress(inputFd_); });
    if (wait.wait_for(500ms) == std::future_status::ready) {
        const KeyWait early = wait.get();
        FAIL() << "the wait ended on a modifier alone: pressed " << early.pressed << ", error "
               << early.readError;
    }

    press(L'x', 'X');
    ASSERT_EQ(wait.wait_for(20s), std::future_status::ready);
    const KeyWait result = wait.get();
    EXPECT_TRUE(result.pressed);
    EXPECT_EQ(result.readError, 0);
    // Zero events means that the Shift records and the release of the x are gone too.
    EXPECT_EQ(pendingEvents(), 0U);
    const COORD after = screen().dwCursorPosition;
    EXPECT_EQ(after.X, cursor.X);
    EXPECT_EQ(after.Y, cursor.Y);
    EXPECT_EQ(visibleText(), L"Pressenterforanewcalculation") << "the key was echoed";
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    EXPECT_EQ(mode, inputMode_);
}

// The clear acts on standard output's console; the test lends it this console for a while.
TEST_F(WindowsConsole, ClearBlanksTheWholeBufferAfterPendingOutput)
{
    const CONSOLE_SCREEN_BUFFER_INFO before = screen();
    writeAt(0, 0, "top");
    writeAt(10, static_cast<SHORT>(before.dwSize.Y / 2), "middle");
    writeAt(0, static_cast<SHORT>(before.dwSize.Y - 1), "bottom");

    // Text still buffered in stdout would otherwise be written to the lent console and spoil the
    // screen check.
    std::fflush(stdout);
    const int savedOutput = _dup(standardOutputFd);
    // _open_osfhandle hands the handle over to the descriptor, so closing that would close output_
    // as well. A duplicate keeps output_ usable for the checks and TearDown.
    HANDLE lent = nullptr;
    ASSERT_NE(DuplicateHandle(GetCurrentProcess(), output_, GetCurrentProcess(), &lent, 0, FALSE,
                  DUPLICATE_SAME_ACCESS),
        FALSE);
    const int console = _open_osfhandle(reinterpret_cast<intptr_t>(lent), _O_WRONLY);
    _dup2(console, standardOutputFd);
    _close(console);
    {
        DescriptorWriter writer(standardOutputFd);
        std::ostream out(&writer);
        out << "pending";
        clearScreen(out);
        out.flush(); // would write it now, after the clear, had the clear not
    }
    // Standard output is put back before the checks, so that their failure messages go to the
    // usual place and not onto the screen being examined.
    _dup2(savedOutput, standardOutputFd);
    _close(savedOutput);

    EXPECT_EQ(visibleText(), L"");
    const CONSOLE_SCREEN_BUFFER_INFO after = screen();
    EXPECT_EQ(after.dwCursorPosition.X, 0);
    EXPECT_EQ(after.dwCursorPosition.Y, 0);
    EXPECT_EQ(after.srWindow.Top, 0);
}

// A temporary file's bytes after `write` has written to it through a DescriptorWriter.
template<typename Write> std::string writtenToAFile(Write write)
{
    wchar_t folder[MAX_PATH] {};
    wchar_t path[MAX_PATH] {};
    GetTempPathW(MAX_PATH, folder);
    // With 0 as the number, the call picks a unique name and creates the empty file, so _wopen
    // needs no _O_CREAT.
    GetTempFileNameW(folder, L"stc", 0, path);
    // In binary mode the C runtime adds no carriage returns, so those found in the file come from
    // the writer. Reading with "rb" likewise keeps them.
    const int fd = _wopen(path, _O_WRONLY | _O_BINARY | _O_TRUNC);
    {
        DescriptorWriter writer(fd);
        std::ostream out(&writer);
        write(out);
        out.flush();
    }
    _close(fd);
    std::string bytes;
    if (FILE *file = _wfopen(path, L"rb")) {
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            bytes += static_cast<char>(c);
        }
        std::fclose(file);
    }
    DeleteFileW(path);
    return bytes;
}

TEST(WindowsFiles, EveryLineFeedIsWrittenAsCrLf)
{
    // More line feeds than the writer's buffers hold, then text on both sides of one.
    const std::string manyLines(70000, '\n');
    const std::string bytes
        = writtenToAFile([&](std::ostream &out) { out << manyLines << "a\nb"; });
    std::string expected;
    for (std::size_t i = 0; i < manyLines.size(); ++i) {
        expected += "\r\n";
    }
    expected += "a\r\nb";
    // The expected size is 140004 bytes: 70000 pairs and the four bytes of "a\r\nb". The contents
    // are compared with EXPECT_TRUE, so a mismatch does not print both long strings.
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);
}

TEST(WindowsPipes, ClosedWritingEndIsTheEndOfInput)
{
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    ASSERT_NE(CreatePipe(&reading, &writing, nullptr, 0), FALSE);
    DWORD written = 0;
    WriteFile(writing, "4 1\r\n", 5, &written, nullptr);
    // This was the only writing handle, so once the five bytes are read, the pipe reports that it
    // is broken. The reader has to turn that into a plain end of input, with no error and no
    // badbit.
    CloseHandle(writing);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(reading), _O_RDONLY);
    DescriptorReader reader(fd);
    std::istream in(&reader);
    double number = 0;
    EXPECT_TRUE(readNumber(in, number));
    EXPECT_TRUE(readNumber(in, number));
    EXPECT_FALSE(readNumber(in, number));
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.bad());
    EXPECT_EQ(reader.readError(), 0);
    _close(fd);
}

TEST(WindowsPipes, ClosedReadingEndIsABrokenPipe)
{
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    ASSERT_NE(CreatePipe(&reading, &writing, nullptr, 0), FALSE);
    CloseHandle(reading);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writing), _O_WRONLY);
    DescriptorWriter writer(fd);
    std::ostream out(&writer);
    // The flush forces the write now; without it the text could stay in the buffer and the stream
    // would still look good.
    out << "Max attempts: " << std::flush;
    EXPECT_FALSE(out);
    EXPECT_EQ(writer.writeError(), EPIPE);
    _close(fd);
}

} // namespace
