/*
 * Fills and empties the stream buffers with read and write, retrying after interruptions and
 * waiting in poll when the descriptor would block.
 */
#include "descriptor_streams.h"

#include <cerrno>
#include <cstddef>
#include <span>
#include <sys/poll.h>
#include <sys/types.h>
#include <unistd.h>

#include "descriptor_wait_posix.h"

std::size_t DescriptorReader::fillBuffer(std::span<char> into)
{
    for (;;) {
        const ssize_t got = read(fd_, into.data(), into.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        // waitUntilReady is called only for a would-block error; if it fails, errno holds poll's
        // cause, which is what gets stored.
        if (errno != EINTR && (!wouldBlock(errno) || !waitUntilReady(fd_, POLLIN))) {
            error_ = errno;
            return 0;
        }
    }
}

bool DescriptorWriter::writePending()
{
    const char *next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t written = write(fd_, next, static_cast<std::size_t>(pptr() - next));
        if (written > 0) {
            // A write may take only part of the bytes; the loop continues with the rest.
            next += written;
        } else if (written == 0) {
            error_ = ENOSPC; // nothing taken: as the standard tools, count it as a full device
        } else if (errno != EINTR && (!wouldBlock(errno) || !waitUntilReady(fd_, POLLOUT))) {
            error_ = errno;
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}
