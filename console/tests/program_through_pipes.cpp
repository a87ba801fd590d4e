#include "program_through_pipes.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

void readOutputAndErrors(int outputFd, int errorsFd, std::size_t outputLimit, RunResult &result)
{
    struct Stream {
        int fd;
        std::size_t limit;
        std::string &text;
    };
    std::array<Stream, 2> streams {
        Stream {outputFd, outputLimit, result.output}, Stream {errorsFd, 1 << 16, result.errors}};
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        std::array<pollfd, 2> ready {
            pollfd {streams[0].fd, POLLIN, 0}, pollfd {streams[1].fd, POLLIN, 0}};
        if (poll(ready.data(), ready.size(), -1) < 0) {
            break;
        }
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (streams[i].fd < 0 || ready[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                streams[i].text.append(buffer, static_cast<std::size_t>(got));
            }
            if (got <= 0 || streams[i].text.size() >= streams[i].limit) {
                close(streams[i].fd);
                streams[i].fd = -1;
            }
        }
    }
}

// The descriptor that becomes standard input, or -1 for none.
int inputDescriptor(Input kind, int pipeEnd)
{
    switch (kind) {
    case Input::pipe:
    case Input::pipeLeftOpen:
        return pipeEnd;
    case Input::devNull:
        return open("/dev/null", O_RDONLY);
    case Input::directory:
        return open(".", O_RDONLY | O_DIRECTORY);
    case Input::closed:
        break;
    }
    return -1;
}

// The argument vector for exec, ended by a null pointer; made before fork, so that the
// child allocates nothing.
std::vector<char *> argumentVector(const std::vector<std::string> &command)
{
    std::vector<char *> arguments;
    for (const std::string &argument : command) {
        arguments.push_back(const_cast<char *>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

RunResult runThroughPipes(const std::vector<std::string> &command, const Launch &launch)
{
    int toChild[2];
    int fromChild[2];
    int errorsFromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0 || pipe(errorsFromChild) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    // The inputs are far smaller than a pipe's buffer, so writing first cannot block.
    const ssize_t written = write(toChild[1], launch.input.data(), launch.input.size());
    EXPECT_EQ(written, static_cast<ssize_t>(launch.input.size()));
    if (launch.inputKind == Input::pipeLeftOpen) {
        fcntl(toChild[0], F_SETFL, O_NONBLOCK);
    } else {
        close(toChild[1]);
    }

    const std::vector<char *> arguments = argumentVector(command);
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = inputDescriptor(launch.inputKind, toChild[0]);
        const int output
            = launch.outputKind == Output::devFull ? open("/dev/full", O_WRONLY) : fromChild[1];
        if (input >= 0) {
            dup2(input, STDIN_FILENO);
        } else {
            close(STDIN_FILENO);
        }
        dup2(output, STDOUT_FILENO);
        dup2(errorsFromChild[1], STDERR_FILENO);
        closefrom(STDERR_FILENO + 1);
        signal(SIGPIPE, launch.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        if (arguments[0] != nullptr) {
            execvp(arguments[0], arguments.data());
        }
        _exit(127); // as a shell does for a command it cannot run
    }
    close(toChild[0]);
    close(fromChild[1]);
    close(errorsFromChild[1]);

    RunResult result;
    readOutputAndErrors(fromChild[0], errorsFromChild[0], launch.outputLimit, result);
    waitpid(pid, &result.status, 0);
    if (launch.inputKind == Input::pipeLeftOpen) {
        close(toChild[1]);
    }
    return result;
}
