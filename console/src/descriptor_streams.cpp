#include "descriptor_streams.h"

#include <ios>
#include <ostream>
#include <system_error>

// What the stream buffers do alike on every platform; each platform's file reads and
// writes the descriptor (fillBuffer, writePending).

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
    const std::size_t got = error_ == 0 ? fillBuffer() : 0;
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
