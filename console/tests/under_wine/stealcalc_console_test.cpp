// stealcalc.exe in a console: Wine's console on a pseudo-terminal, which draws the console's
// screen with escape sequences of its own. A small terminal model turns them back into the
// screen a person sees.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "pseudo_terminal_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto patience = 30s; // Wine's first start in a fresh prefix is slow

// The screen of a terminal: text, line ends, and the cursor and erase sequences that
// Wine's console draws with; other sequences (colours, modes, titles) change no text.
class Screen {
public:
    Screen(int columns, int rows)
        : columns_(columns)
        , rows_(rows)
        , cells_(
              static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' '))
    {
    }

    void feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            take(c);
        }
    }

    // Row `index` without its trailing blanks.
    [[nodiscard]] std::string row(int index) const
    {
        const std::string &cells = cells_[static_cast<std::size_t>(index)];
        const std::size_t end = cells.find_last_not_of(' ');
        return end == std::string::npos ? std::string() : cells.substr(0, end + 1);
    }

    [[nodiscard]] std::string text() const
    {
        std::string all;
        for (int index = 0; index < rows_; ++index) {
            all += row(index) + "\n";
        }
        return all;
    }

    [[nodiscard]] bool shows(std::string_view part) const
    {
        return text().find(part) != std::string::npos;
    }

private:
    enum class State { text, escape, control, title };

    void take(char c)
    {
        switch (state_) {
        case State::text:
            if (c == '\x1b') {
                state_ = State::escape;
            } else if (c == '\r') {
                column_ = 0;
            } else if (c == '\n') {
                lineFeed();
            } else if (c == '\b') {
                column_ = std::max(column_ - 1, 0);
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                put(c);
            }
            break;
        case State::escape:
            parameters_.clear();
            state_ = c == '[' ? State::control : (c == ']' ? State::title : State::text);
            break;
        case State::control:
            if (c >= 0x40 && c <= 0x7e) {
                control(c);
                state_ = State::text;
            } else {
                parameters_ += c;
            }
            break;
        case State::title:
            if (c == '\a' || c == '\x1b') {
                state_ = c == '\a' ? State::text : State::escape;
            }
            break;
        }
    }

    void put(char c)
    {
        if (column_ >= columns_) {
            column_ = 0;
            lineFeed();
        }
        cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_++)] = c;
    }

    void lineFeed()
    {
        if (row_ + 1 < rows_) {
            ++row_;
            return;
        }
        cells_.erase(cells_.begin());
        cells_.emplace_back(static_cast<std::size_t>(columns_), ' ');
    }

    // The numbers of a control sequence; `fallback` for a missing one.
    [[nodiscard]] int parameter(std::size_t index, int fallback) const
    {
        std::size_t start = 0;
        for (std::size_t i = 0; i < index; ++i) {
            start = parameters_.find(';', start);
            if (start == std::string::npos) {
                return fallback;
            }
            ++start;
        }
        const std::string number = parameters_.substr(start, parameters_.find(';', start) - start);
        return number.empty() ? fallback : std::stoi(number);
    }

    void erase(int row, int from, int to)
    {
        std::string &cells = cells_[static_cast<std::size_t>(row)];
        for (int column = std::max(from, 0); column < std::min(to, columns_); ++column) {
            cells[static_cast<std::size_t>(column)] = ' ';
        }
    }

    void control(char final)
    {
        if (!parameters_.empty() && parameters_.front() == '?') {
            return; // a private mode, such as the cursor's visibility
        }
        const int count = parameter(0, 1);
        switch (final) {
        case 'H':
        case 'f':
            row_ = std::clamp(parameter(0, 1) - 1, 0, rows_ - 1);
            column_ = std::clamp(parameter(1, 1) - 1, 0, columns_ - 1);
            break;
        case 'A':
            row_ = std::max(row_ - count, 0);
            break;
        case 'B':
            row_ = std::min(row_ + count, rows_ - 1);
            break;
        case 'C':
            column_ = std::min(column_ + count, columns_ - 1);
            break;
        case 'D':
            column_ = std::max(column_ - count, 0);
            break;
        case 'G':
            column_ = std::clamp(count - 1, 0, columns_ - 1);
            break;
        case 'K':
            eraseInLine(parameter(0, 0));
            break;
        case 'J':
            eraseInScreen(parameter(0, 0));
            break;
        default:
            break; // colours and the like
        }
    }

    void eraseInLine(int mode)
    {
        erase(row_, mode == 0 ? column_ : 0, mode == 1 ? column_ + 1 : columns_);
    }

    void eraseInScreen(int mode)
    {
        eraseInLine(mode);
        for (int row = 0; row < rows_; ++row) {
            if ((mode == 0 && row > row_) || (mode == 1 && row < row_) || mode >= 2) {
                erase(row, 0, columns_);
            }
        }
    }

    int columns_;
    int rows_;
    std::vector<std::string> cells_;
    int row_ = 0;
    int column_ = 0;
    State state_ = State::text;
    std::string parameters_;
};

constexpr int screenColumns = 80;
constexpr int screenRows = 25;

class WineConsole : public TerminalSession {
protected:
    void runInTerminal() override
    {
        const winsize size {screenRows, screenColumns, 0, 0};
        ioctl(STDIN_FILENO, TIOCSWINSZ, &size);
        // Ctrl+Z goes to the program, as in a Windows console, rather than stopping it.
        termios settings {};
        tcgetattr(STDIN_FILENO, &settings);
        settings.c_cc[VSUSP] = _POSIX_VDISABLE;
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
        setenv("TERM", "xterm", 1);
        startProgram();
    }

    // Reads until the screen meets `condition`; false when it never does.
    bool waitFor(const std::function<bool(const Screen &)> &condition)
    {
        const auto deadline = Clock::now() + patience;
        while (!condition(screen) && Clock::now() < deadline) {
            screen.feed(readFor(50ms));
        }
        return condition(screen);
    }

    // Wine's server puts the terminal back when the console closes, which its console host
    // does a moment after the program has gone: true once the terminal is as it was.
    bool waitForTheTerminalBack() const
    {
        const auto deadline = Clock::now() + 10s;
        while (!restored() && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        return restored();
    }

    bool waitForText(std::string_view text)
    {
        return waitFor([text](const Screen &shown) { return shown.shows(text); });
    }

    // The screen after a quiet while, in which the program should wait.
    std::string quietScreen()
    {
        screen.feed(readFor(500ms));
        return screen.text();
    }

    // Waits for the first prompt, and for Wine's console to have taken the terminal (raw
    // mode): keys typed before would meet the terminal's own line editing.
    void waitForFirstPrompt()
    {
        ASSERT_TRUE(waitForText("Max attempts:")) << screen.text();
        ASSERT_TRUE(waitFor([this](const Screen &) { return waitsForAKey(); }))
            << "Wine's console did not take the terminal";
    }

    void finishFirstCycle(std::string_view answer)
    {
        ASSERT_NO_FATAL_FAILURE(waitForFirstPrompt());
        type(answer);
        ASSERT_TRUE(waitForText("Press enter for a new calculation")) << screen.text();
    }

    Screen screen {screenColumns, screenRows};
};

const std::vector<std::string> hintRows {
    "[HINT: Calculated on a amount of 50 attempts you need 76.3636% fold equity",
    "Calculated on a amount of 8000000 attempts you need 75% fold equity.]", "",
    "So any2 would be profitable vs. 75% 3bet fold equity."};

TEST_F(WineConsole, CalculatesThenOneKeyClearsTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(finishFirstCycle("10 3 7 5\r")); // the 5 is dropped at the pause
    EXPECT_TRUE(waitForText("Plus EV after 8 of 10 attempts")) << screen.text();
    EXPECT_TRUE(screen.shows("Breakeven after 7 of 10 attempts\n+EV: 21\n-EV: 21\n"))
        << screen.text();
    const std::string waiting = quietScreen();

    type("x"); // one key, no Enter
    ASSERT_TRUE(waitFor([](const Screen &shown) { return !shown.shows("Press enter"); }))
        << "the key did not clear the screen:\n"
        << waiting;
    ASSERT_TRUE(waitForText("Max attempts:")) << screen.text();
    const std::string cleared = quietScreen();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(screen.row(row), hintRows[static_cast<std::size_t>(row)]) << cleared;
    }
    EXPECT_EQ(screen.row(4), "Max attempts:") << "the key was echoed or the 5 answered:\n"
                                              << cleared;
    for (int row = 5; row < screenRows; ++row) {
        EXPECT_EQ(screen.row(row), "") << cleared;
    }

    type("4 1 3\r");
    EXPECT_TRUE(waitForText("Breakeven after 3 of 4 attempts")) << screen.text();
}

// Ctrl+Z then Enter is Windows' end of input: the program ends as on a closed pipe.
TEST_F(WineConsole, CtrlZThenEnterEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(waitForFirstPrompt());
    type("\x1a\r");
    const int status = waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Wine's console sets the terminal up for itself; after Ctrl+C at the key wait the
// terminal is as it was before the program started.
TEST_F(WineConsole, CtrlCAtTheKeyWaitLeavesTheTerminalAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(finishFirstCycle("10 3 7\r"));
    quietScreen();
    ASSERT_FALSE(restored()) << "the console did not take the terminal over";
    type("\x03");
    waitForEnd();
    EXPECT_TRUE(waitForTheTerminalBack()) << "line mode and echo are not back";
}

} // namespace
