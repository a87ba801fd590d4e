#pragma once

// A program run with its standard input, output and errors on pipes (or on the files a
// test asks for), its output and errors read as they come.

#include <cstddef>
#include <string>
#include <vector>

struct RunResult {
    std::string output;
    std::string errors; // what standard error received
    int status = 0; // from waitpid
};

enum class Input {
    pipe, // the text, then the end of input
    devNull,
    directory, // every read fails
    closed,
    pipeLeftOpen, // the text on a non-blocking pipe that stays open: the read after it fails
};

enum class Output { pipe, devFull };

struct Launch {
    std::string input;
    Input inputKind = Input::pipe;
    Output outputKind = Output::pipe;
    std::size_t outputLimit = std::string::npos; // the reading end closes after this much
    bool ignoreSigpipe = false;
};

// Runs `command` (the program and its arguments, looked up on PATH like a shell does)
// to its end. The output and the errors are each read up to a limit, after which that
// end is closed: a program that writes without end is stopped by SIGPIPE or by the
// failed write, and the test goes on.
RunResult runThroughPipes(const std::vector<std::string> &command, const Launch &launch);
