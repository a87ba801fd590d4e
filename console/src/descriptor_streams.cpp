/*
 * Serves input characters through underflow and collects output until overflow or sync passes it
 * to writePending. The first read goes through readStart, which settles the encoding from the
 * leading bytes; later ones go through readText. UTF-8 is read straight into buffer_, while UTF-16
 * lands in raw_ and decodeUtf16 converts it. ended_ and error_ outlive each call, so neither an
 * end nor a failure is followed by another read.
 */
#include "descriptor_streams.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ios>
#include <ostream>
#include <span>
#include <system_error>
#include <utility>

// What the stream buffers do alike on every platform; each platform's file reads and
// writes the descriptor (fillBuffer, writePending).

DescriptorReader::DescriptorReader(int fd)
    : fd_(fd)
{
}

namespace {

constexpr std::array<unsigned char, 3> utf8Mark {0xef, 0xbb, 0xbf};
constexpr std::array<unsigned char, 2> utf16LeMark {0xff, 0xfe};
constexpr std::array<unsigned char, 2> utf16BeMark {0xfe, 0xff};
constexpr char32_t replacementCharacter = 0xfffd;

enum class Match : unsigned char { no, partly, whole };

// An empty `start` matches partly, which is what makes readStart's loop read at least once.
Match matchMark(std::span<const char> start, std::span<const unsigned char> mark)
{
    const std::size_t compared = std::min(start.size(), mark.size());
    for (std::size_t i = 0; i < compared; ++i) {
        // Plain char may be signed: without the cast, the byte 0xef could compare as a negative
        // number and never match.
        if (static_cast<unsigned char>(start[i]) != mark[i]) {
            return Match::no;
        }
    }
    return compared == mark.size() ? Match::whole : Match::partly;
}

// Writes the UTF-8 of `codePoint` at `out`; returns the end.
char *putUtf8(char32_t codePoint, char *out)
{
    const auto put = [&out](char32_t bits) { *out++ = static_cast<char>(bits); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xc0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        // U+20AC, for example, becomes e2 82 ac: its top four bits, then six, then six.
        put(0xe0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3f));
        put(0x80 | (codePoint & 0x3f));
    } else {
        put(0xf0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3f));
        put(0x80 | ((codePoint >> 6) & 0x3f));
        put(0x80 | (codePoint & 0x3f));
    }
    return out;
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xd800 && unit < 0xdc00;
}
bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xdc00 && unit < 0xe000;
}

} // namespace

DescriptorReader::int_type DescriptorReader::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // Tested before the flush, so looking again at the end neither flushes nor reads.
    if (ended_) {
        return traits_type::eof();
    }
    // Nothing is read after a failed write: the program ends with the write error.
    if (flushedFirst_ != nullptr && !flushedFirst_->flush()) {
        return traits_type::eof();
    }
    std::size_t got = 0;
    // When an earlier call handed on text and kept its error, this skips the read, got stays 0 and
    // the error is thrown below.
    if (error_ == 0) {
        got = encoding_ == Encoding::undecided ? readStart() : readText();
    }
    // The text read before a failure is handed on first.
    if (error_ != 0 && got == 0) {
        throw std::ios_base::failure(
            "cannot read", std::error_code(error_, std::generic_category()));
    }
    if (got == 0) {
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}

std::size_t DescriptorReader::readRaw(std::span<char> into)
{
    const std::size_t got = fillBuffer(into);
    // A failed read also returns 0; error_ tells it from the end, so that decodeUtf16 doesn't take
    // a failure for the end of the text.
    ended_ = got == 0 && error_ == 0;
    return got;
}

std::size_t DescriptorReader::readStart()
{
    // At most three bytes decide, and reading stops at the first that is no mark's.
    std::size_t got = 0;
    // Unlike ended_, this is also set by a failed read, which must stop the loop too.
    bool ended = false;
    const auto undecided = [this, &got] {
        const std::span<const char> start(raw_.data(), got);
        return matchMark(start, utf8Mark) == Match::partly
            || matchMark(start, utf16LeMark) == Match::partly
            || matchMark(start, utf16BeMark) == Match::partly;
    };
    // Input that is just the byte ff stays undecided until a read returns 0; no mark is then
    // whole, and the byte is handed on as UTF-8.
    while (!ended && undecided()) {
        const std::size_t more = readRaw(std::span(raw_).subspan(got));
        ended = more == 0;
        got += more;
    }
    const std::span<const char> start(raw_.data(), got);
    std::size_t text = 0;
    if (matchMark(start, utf16LeMark) == Match::whole
        || matchMark(start, utf16BeMark) == Match::whole) {
        encoding_
            = matchMark(start, utf16LeMark) == Match::whole ? Encoding::utf16le : Encoding::utf16be;
        // One read can bring text along with the mark, so whatever follows the mark is decoded
        // now.
        text = decodeUtf16(start.subspan(utf16LeMark.size()), ended_);
    } else {
        encoding_ = Encoding::utf8;
        const std::span<const char> rest
            = matchMark(start, utf8Mark) == Match::whole ? start.subspan(utf8Mark.size()) : start;
        std::copy_n(rest.begin(), rest.size(), buffer_.begin());
        text = rest.size();
    }
    // Only the mark so far: the text comes with the next read.
    return text == 0 && !ended ? readText() : text;
}

std::size_t DescriptorReader::readText()
{
    if (encoding_ == Encoding::utf8) {
        return readRaw(buffer_);
    }
    // Returning 0 would be taken for the end, so a read that yields one byte or only a high
    // surrogate is followed by another.
    for (;;) {
        const std::size_t got = readRaw(raw_);
        const std::size_t text = decodeUtf16(std::span<const char>(raw_).first(got), ended_);
        // A read may end inside a character; a failed read ends the text.
        if (text != 0 || got == 0) {
            return text;
        }
    }
}

std::size_t DescriptorReader::decodeUtf16(std::span<const char> bytes, bool atEnd)
{
    char *out = buffer_.data();
    for (const char byte : bytes) {
        // The first byte of a unit waits in a member, not a local, because its second may come
        // with the next read.
        if (!hasOddByte_) {
            oddByte_ = static_cast<unsigned char>(byte);
            hasOddByte_ = true;
            continue;
        }
        hasOddByte_ = false;
        const unsigned first = oddByte_;
        const unsigned second = static_cast<unsigned char>(byte);
        const auto unit = static_cast<char16_t>(
            encoding_ == Encoding::utf16le ? first | (second << 8) : (first << 8) | second);
        if (highSurrogate_ != 0) {
            const char16_t high = std::exchange(highSurrogate_, 0);
            if (isLowSurrogate(unit)) {
                // d83d and de00 give 0x10000 + (0x3d << 10) + 0x200 = 0x1f600, written as f0 9f 98
                // 80.
                out = putUtf8(
                    0x10000 + ((char32_t {high} - 0xd800) << 10) + (char32_t {unit} - 0xdc00), out);
                continue;
            }
            // The waiting high surrogate had no partner. Only it is replaced; the current unit is
            // still handled below, and may itself be a high surrogate that starts a pair.
            out = putUtf8(replacementCharacter, out);
        }
        if (isHighSurrogate(unit)) {
            highSurrogate_ = unit;
        } else {
            out = putUtf8(isLowSurrogate(unit) ? replacementCharacter : char32_t {unit}, out);
        }
    }
    // An odd byte and a waiting surrogate together give one replacement character. Clearing both
    // keeps it from being written twice.
    if (atEnd && (hasOddByte_ || highSurrogate_ != 0)) {
        hasOddByte_ = false;
        highSurrogate_ = 0;
        out = putUtf8(replacementCharacter, out);
    }
    return static_cast<std::size_t>(out - buffer_.data());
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
    // An eof argument asks only for the flush, and the result must differ from eof because eof
    // means failure. Otherwise writePending has just emptied the buffer, so there is room for the
    // character.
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
