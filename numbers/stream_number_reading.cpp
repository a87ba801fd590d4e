#include "stream_number_reading.h"

#include <ios>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>

#include "number_reader.h"

bool readNumber(std::istream &in, double &value)
{
    const std::istream::sentry skipWhiteSpace(in);
    if (!skipWhiteSpace) {
        return false;
    }

    using Traits = std::char_traits<char>;
    std::streambuf &buffer = *in.rdbuf();
    NumberReader reader;
    std::ios::iostate state = std::ios::goodbit;
    try {
        // A character is taken from the buffer only once the grammar has taken it.
        for (Traits::int_type c = buffer.sgetc();; c = buffer.snextc()) {
            if (Traits::eq_int_type(c, Traits::eof())) {
                state = std::ios::eofbit;
                break;
            }
            if (!reader.take(Traits::to_char_type(c))) {
                break;
            }
        }
    } catch (...) {
        // As the standard extractors do: a failing buffer puts the stream in its bad state.
        in.setstate(std::ios::badbit | std::ios::failbit);
        return false;
    }

    const std::optional<double> read = reader.value();
    if (read) {
        value = *read;
    } else {
        state |= std::ios::failbit;
    }
    in.setstate(state);
    return read.has_value();
}
