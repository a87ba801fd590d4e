#pragma once

// A program on a pseudo-terminal of its own, typed at and read as a person at a
// terminal meets it.

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>

#include <gtest/gtest.h>

// The terminal turns each line feed into a carriage return and a line feed.
std::string asShownOnTerminal(const std::string &text);

// Starts the program on a new pseudo-terminal before each test and kills it afterwards
// if it still runs.
class TerminalSession : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the terminal runs, in the child; returns only when it cannot be started.
    // By default the program under test on a terminal that can clear (TERM=xterm).
    virtual void runInTerminal();

    // In the child: becomes the program under test, STEALCALC_PATH.
    static void startProgram();

    void type(std::string_view keys);

    // Everything the screen received up to and including `marker`.
    std::string readUntil(std::string_view marker);

    // What arrives within `window`: used to see that the program waits.
    std::string readFor(std::chrono::milliseconds window);

    termios settings() const;

    bool waitsForAKey() const { return (settings().c_lflag & (ICANON | ECHO)) == 0; }

    // The pause switches the terminal to single keys; wait until it has.
    void expectKeyWait();

    // The status from waitpid once the program has ended.
    int waitForEnd();

    static bool sameSettings(const termios &a, const termios &b);

    bool restored() const { return sameSettings(settings(), original_); }

    // Answers the first cycle's prompt with `answer` and waits for the key wait.
    void finishFirstCycle(std::string_view answer);

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    bool ended_ = false;
    termios original_ {};
    std::string screen_; // received but not yet taken by readUntil
};
