#pragma once

// Waiting on a descriptor that another program left non-blocking: a read or write that
// would block fails with EAGAIN there, and the program waits for it instead.

#include <cerrno>
#include <sys/poll.h>

inline bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Waits until `fd` is ready for `events` (POLLIN or POLLOUT); false, with errno set,
// when it cannot wait.
inline bool waitUntilReady(int fd, short events)
{
    pollfd ready {.fd = fd, .events = events, .revents = 0};
    int result = 0;
    do {
        result = poll(&ready, 1, -1);
    } while (result < 0 && errno == EINTR);
    return result >= 0;
}
