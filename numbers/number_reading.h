#pragma once

#include <istream>

// Formatted read of one number in the classic grammar: optional sign, digits with an
// optional fraction, and an optional exponent after at least one digit. No "inf",
// "nan" or hexadecimal text. The first character that does not fit stays unread.
// On failure (no digit, an exponent letter without digits, a value beyond the range
// of a double, or a non-zero value that rounds to 0) the stream's failbit is set and
// `value` is left as it was. Like operator>>, a read on a stream that is not good()
// takes nothing and fails, and an exception from the stream's buffer (a read error)
// sets badbit. Memory stays bounded however long the text is.
bool readNumber(std::istream &in, double &value);
