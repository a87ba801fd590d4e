#pragma once

// A program run with its standard input, output and errors on pipes (or on the files a
// test asks for), its output and errors read as they come.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct RunResult {
    std::string output;
    std::string errors; // what standard error received
    int status = 0; // from waitpid
};

enum class Input {
    pipe, // the text and the answers, then the end of input
    devNull,
    directory, // every read fails
    closed,
    hungUpTerminal, // the text from a terminal whose other side has gone: the read after it fails
};

enum class Output { pipe, devFull };

// A driver's answer: written once the output since the previous answer holds `after`.
struct Answer {
    std::string after;
    std::string text;
};

// Bytes moved at most `bytes` at a time, with `pause` between two moves.
struct Pace {
    std::size_t bytes;
    std::chrono::milliseconds pause;
};

struct Launch {
    std::string input; // written at once, before any answer
    Input inputKind = Input::pipe;
    Output outputKind = Output::pipe;
    std::size_t outputLimit = std::string::npos; // the reading end closes after this much
    bool ignoreSigpipe = false;
    std::vector<Answer> answers {};
    bool nonBlocking = false; // the program's ends of the input and output pipes
    std::optional<Pace> inputPace {}; // the input fed slowly
    std::optional<Pace> outputPace {}; // the output read slowly
    bool errorsWithOutput = false; // standard error on the output pipe, as 2>&1 does
};

// Runs `command` (the program and its arguments, looked up on PATH like a shell does)
// to its end. The output and the errors are each read up to a limit, after which that
// end is closed: a program that writes without end is stopped by SIGPIPE or by the
// failed write, and the test goes on. A run in which nothing moves for a long while
// (a deadlock between the program and the answers) fails the test and is killed.
RunResult runThroughPipes(const std::vector<std::string> &command, const Launch &launch);
