#pragma once

#include <istream>

// Formatted read of one number from a stream, as operator>> reads one: white space skipped by
// the stream's sentry, then the number grammar of NumberReader; the first character that does
// not fit stays unread. On failure (see NumberReader::value) the stream's failbit is set and
// `value` is left as it was; eofbit tells that the end was met. A read on a stream that is not
// good() takes nothing and fails, and an exception from the stream's buffer (a read error) sets
// badbit. Memory stays bounded however long the text is.
bool readNumber(std::istream &in, double &value);
