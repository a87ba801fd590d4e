#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <span>
#include <streambuf>

// Stream buffers straight on a file descriptor that keep the cause of a failed read or
// write, so that the program can name it. Each platform has its own implementation.

// The standard descriptors, numbered alike by every platform's C runtime.
inline constexpr int standardInputFd = 0;
inline constexpr int standardOutputFd = 1;

// Reads the descriptor directly, waiting when it has been left non-blocking. A failed
// read (anything but an interruption) throws from underflow, which the reading stream
// turns into its bad state; no read is tried after it. The end of input is not an error,
// and it is final, as in the C library's streams: a terminal's end of input (Ctrl-D) ends
// whatever read meets it, not only the first look at the next character.
// Files that Windows tools write may start with a byte-order mark: a UTF-8 one is
// dropped, and input that starts with a UTF-16 one is handed on as UTF-8.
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
    enum class Encoding : unsigned char { undecided, utf8, utf16le, utf16be };

    // Reads into `into` (the platform's part): the bytes read, 0 at the end of input or
    // after a failure, which sets error_.
    std::size_t fillBuffer(std::span<char> into);
    // fillBuffer, noting the end of input, after which nothing more is read.
    std::size_t readRaw(std::span<char> into);
    // Read into buffer_ as UTF-8 text, each returning its size (0: the end or a failure).
    // The first read goes on until the bytes tell a byte-order mark from text.
    std::size_t readStart();
    std::size_t readText();
    // Turns `bytes` of UTF-16 into UTF-8 in buffer_, keeping a character cut short for
    // the next bytes; at the end of input it becomes U+FFFD, as do lone surrogates.
    std::size_t decodeUtf16(std::span<const char> bytes, bool atEnd);

    int fd_;
    int error_ = 0;
    bool ended_ = false;
    std::ostream *flushedFirst_ = nullptr;
    Encoding encoding_ = Encoding::undecided;
    // UTF-16 read ahead of its decoding: a unit's first byte, a high surrogate.
    bool hasOddByte_ = false;
    unsigned char oddByte_ = 0;
    char16_t highSurrogate_ = 0;
    std::array<char, 1 << 16> buffer_ {};
    // Raw UTF-16, at most two thirds of buffer_: its UTF-8 always fits there.
    std::array<char, 1 << 15> raw_ {};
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
