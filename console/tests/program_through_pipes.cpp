#include "program_through_pipes.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long nothing may move before the run counts as stuck; generous for a loaded
// machine and the sanitizer build.
constexpr auto patience = 20s;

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

// A terminal pair whose slave side has written `text` and closed: reading the master
// gives the text, then fails with EIO. Returns the master, or -1.
int hungUpTerminal(const std::string &text)
{
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        return -1;
    }
    termios raw {};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw); // the text as it is, without a carriage return added to line ends
    tcsetattr(slave, TCSANOW, &raw);
    EXPECT_EQ(write(slave, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(slave);
    return master;
}

// The descriptor that becomes standard input, or -1 for none.
int inputDescriptor(const Launch &launch, int pipeEnd)
{
    switch (launch.inputKind) {
    case Input::pipe:
        return pipeEnd;
    case Input::devNull:
        return open("/dev/null", O_RDONLY | O_CLOEXEC);
    case Input::directory:
        return open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    case Input::hungUpTerminal:
        return hungUpTerminal(launch.input);
    case Input::closed:
        break;
    }
    return -1;
}

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// SIGPIPE ignored in the test while it writes to a program that may have ended.
class SigpipeIgnored {
public:
    SigpipeIgnored()
        : previous_(signal(SIGPIPE, SIG_IGN))
    {
    }
    SigpipeIgnored(const SigpipeIgnored &) = delete;
    SigpipeIgnored &operator=(const SigpipeIgnored &) = delete;
    ~SigpipeIgnored() { signal(SIGPIPE, previous_); }

private:
    sighandler_t previous_;
};

// The test's side of a run: feeds the input and the answers, reads output and errors.
class Driver {
public:
    Driver(const Launch &launch, int inputFd, int outputFd, int errorsFd, RunResult &result)
        : launch_(launch)
        , inputFd_(inputFd)
        , result_(result)
        , streams_ {Stream {outputFd, launch.outputLimit, result.output},
              Stream {errorsFd, 1 << 16, result.errors}}
    {
        if (inputFd_ >= 0) {
            setNonBlocking(inputFd_);
            pending_ = launch.inputPace ? launch.input : std::string();
        }
    }

    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;
    ~Driver() { closeInput(); }

    // Until output and errors have ended; false when nothing moved for too long.
    bool run()
    {
        while (streams_[0].fd >= 0 || streams_[1].fd >= 0) {
            queueDueAnswers();
            if (inputFd_ >= 0 && pending_.empty() && nextAnswer_ == launch_.answers.size()) {
                closeInput();
            }
            const auto now = Clock::now();
            if (now - lastMove_ > patience) {
                return false;
            }
            auto wakeUp = lastMove_ + patience;
            std::array<pollfd, 3> ready {pollfd {-1, POLLOUT, 0}, pollfd {-1, POLLIN, 0},
                pollfd {streams_[1].fd, POLLIN, 0}};
            // A paced end is left out of the poll until its pause is over.
            if (inputFd_ >= 0 && !pending_.empty()) {
                if (now >= nextWrite_) {
                    ready[0].fd = inputFd_;
                } else {
                    wakeUp = std::min(wakeUp, nextWrite_);
                }
            }
            if (streams_[0].fd >= 0) {
                if (now >= nextRead_) {
                    ready[1].fd = streams_[0].fd;
                } else {
                    wakeUp = std::min(wakeUp, nextRead_);
                }
            }
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeUp - now);
            if (poll(ready.data(), ready.size(), static_cast<int>(wait.count())) < 0) {
                return false;
            }
            if (ready[0].revents != 0) {
                feed();
            }
            for (std::size_t i = 0; i < streams_.size(); ++i) {
                if (ready[i + 1].revents != 0) {
                    take(streams_[i], i == 0 ? launch_.outputPace : std::nullopt);
                }
            }
        }
        return true;
    }

private:
    struct Stream {
        int fd;
        std::size_t limit;
        std::string &text;
    };

    void queueDueAnswers()
    {
        while (nextAnswer_ < launch_.answers.size()) {
            const Answer &answer = launch_.answers[nextAnswer_];
            const std::size_t at = result_.output.find(answer.after, searchFrom_);
            if (at == std::string::npos) {
                return;
            }
            searchFrom_ = at + answer.after.size();
            pending_ += answer.text;
            ++nextAnswer_;
        }
    }

    void feed()
    {
        const std::size_t most = launch_.inputPace ? launch_.inputPace->bytes : pending_.size();
        const ssize_t written = write(inputFd_, pending_.data(), std::min(most, pending_.size()));
        if (written > 0) {
            pending_.erase(0, static_cast<std::size_t>(written));
            moved();
            if (launch_.inputPace) {
                nextWrite_ = Clock::now() + launch_.inputPace->pause;
            }
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            pending_.clear(); // the program has closed its input
            nextAnswer_ = launch_.answers.size();
        }
    }

    void take(Stream &stream, const std::optional<Pace> &pace)
    {
        std::array<char, 4096> buffer {};
        const std::size_t most = pace ? std::min(pace->bytes, buffer.size()) : buffer.size();
        const ssize_t got = read(stream.fd, buffer.data(), most);
        if (got > 0) {
            stream.text.append(buffer.data(), static_cast<std::size_t>(got));
            moved();
            if (pace) {
                nextRead_ = Clock::now() + pace->pause;
            }
        }
        if (got <= 0 || stream.text.size() >= stream.limit) {
            close(stream.fd);
            stream.fd = -1;
        }
    }

    void moved() { lastMove_ = Clock::now(); }

    void closeInput()
    {
        if (inputFd_ >= 0) {
            close(inputFd_);
            inputFd_ = -1;
        }
    }

    const Launch &launch_;
    int inputFd_;
    RunResult &result_;
    std::array<Stream, 2> streams_;
    std::string pending_;
    std::size_t nextAnswer_ = 0;
    std::size_t searchFrom_ = 0;
    Clock::time_point nextWrite_ = Clock::now();
    Clock::time_point nextRead_ = Clock::now();
    Clock::time_point lastMove_ = Clock::now();
};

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
    const int input = inputDescriptor(launch, toChild[0]);
    if (launch.inputKind == Input::pipe && !launch.inputPace) {
        // Far smaller than a pipe's buffer, so writing first cannot block.
        const ssize_t written = write(toChild[1], launch.input.data(), launch.input.size());
        EXPECT_EQ(written, static_cast<ssize_t>(launch.input.size()));
    }
    if (launch.nonBlocking) {
        setNonBlocking(toChild[0]);
        setNonBlocking(fromChild[1]);
    }

    const SigpipeIgnored sigpipeIgnored;
    const std::vector<char *> arguments = argumentVector(command);
    const pid_t pid = fork();
    if (pid == 0) {
        const int output
            = launch.outputKind == Output::devFull ? open("/dev/full", O_WRONLY) : fromChild[1];
        if (input >= 0) {
            dup2(input, STDIN_FILENO);
        } else {
            close(STDIN_FILENO);
        }
        dup2(output, STDOUT_FILENO);
        dup2(launch.errorsWithOutput ? fromChild[1] : errorsFromChild[1], STDERR_FILENO);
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
    if (input >= 0 && input != toChild[0]) {
        close(input);
    }

    RunResult result;
    Driver driver(launch, launch.inputKind == Input::pipe ? toChild[1] : -1, fromChild[0],
        errorsFromChild[0], result);
    if (launch.inputKind != Input::pipe) {
        close(toChild[1]);
    }
    if (!driver.run()) {
        ADD_FAILURE() << "nothing moved for " << patience.count()
                      << " s: the program and the driver wait for each other; output so far:\n"
                      << result.output;
        kill(pid, SIGKILL);
    }
    waitpid(pid, &result.status, 0);
    return result;
}
