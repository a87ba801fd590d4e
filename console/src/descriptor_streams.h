#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <streambuf>

// Stream buffers straight on a file descriptor that keep the cause of a failed read or
// write, so that the program can name it. Each platform has its own implementation.

// The standard descriptors, numbered alike by every platform's C runtime.
inline constexpr int standardInputFd = 0;
inline constexpr int standardOutputFd = 1;

// Reads the descriptor directly, waiting when it has been left non-blocking. A failed
// read (anything but an interruption) throws from underflow, which the reading stream
// turns into its bad state; no read is tried after it. The end of input is not an error.
class DescriptorReader : public std::streambuf {
public:
    explicit DescriptorReader(int fd);

    // Output to be flushed whenever the buffer is empty and the descriptor is read next,
    // so that it is out before the read may wait, and only then. After a failed flush
    // nothing more is read: input ends there.
    void flushBeforeReading(std::ostream &out) { flushedFirst_ = &out; }

    // The errno of the failed read; 0 while every read has worked.
    [[nodiscard]] int readError() const { return error_; }

protected:
    int_type underflow() override;

private:
    // Reads into the buffer (the platform's part): the bytes read, 0 at the end of input
    // or after a failure, which sets error_.
    std::size_t fillBuffer();

    int fd_;
    int error_ = 0;
    std::ostream *flushedFirst_ = nullptr;
    std::array<char, 1 << 16> buffer_ {};
};

// Writes to the descriptor when full and on flush, waiting when it has been left
// non-blocking. After a failed write (anything but an interruption) nothing more is
// written and the writing stream fails.
class DescriptorWriter : public std::streambuf {
public:
    explicit DescriptorWriter(int fd);

    // The errno of the failed write; 0 while every write has worked.
    [[nodiscard]] int writeError() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes what the buffer holds (the platform's part); false after a failure.
    bool writePending();

    int fd_;
    int error_ = 0;
    std::array<char, 1 << 16> buffer_ {};
};
