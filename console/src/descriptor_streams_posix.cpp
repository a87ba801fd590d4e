#include "descriptor_streams.h"

#include <cerrno>
#include <ios>
#include <ostream>
#include <system_error>
#include <unistd.h>

#include "descriptor_wait_posix.h"

DescriptorReader::DescriptorReader(int fd)
    : fd_(fd)
{
}

DescriptorReader::int_type DescriptorReader::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // Nothing is read after a failed write: the program ends with the write error.
    if (flushedFirst_ != nullptr && !flushedFirst_->flush()) {
        return traits_type::eof();
    }
    ssize_t got = -1;
    while (error_ == 0) {
        got = read(fd_, buffer_.data(), buffer_.size());
        if (got >= 0) {
            break;
        }
        if (errno != EINTR && (!wouldBlock(errno) || !waitUntilReady(fd_, POLLIN))) {
            error_ = errno;
        }
    }
    if (error_ != 0) {
        throw std::ios_base::failure(
            "cannot read", std::error_code(error_, std::generic_category()));
    }
    if (got == 0) {
        return traits_type::eof(); // a terminal may give more after an end of input
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}

DescriptorWriter::DescriptorWriter(int fd)
    : fd_(fd)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorWriter::int_type DescriptorWriter::overflow(int_type c)
{
    if (!writePending()) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int DescriptorWriter::sync()
{
    return writePending() ? 0 : -1;
}

bool DescriptorWriter::writePending()
{
    const char *next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t written = write(fd_, next, static_cast<std::size_t>(pptr() - next));
        if (written > 0) {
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
