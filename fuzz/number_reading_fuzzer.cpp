// Reads numbers from arbitrary bytes both ways, from a stream and from the text itself, one
// after another as a caller would, and holds every read against the grammar model: success
// or failure, the value bit for bit, the characters taken, and for the stream the
// end-of-input flag, and that a failed read leaves the target alone and stops the stream.

#include "mismatch.h"
#include "number_grammar_model.h"
#include "number_reader.h"
#include "stream_number_reading.h"

#include <bit>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace {

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::size_t position(std::istream &in)
{
    // Asked of the buffer, since tellg() answers -1 once failbit is set.
    return static_cast<std::size_t>(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::istringstream in(text);
    // A NaN, which no text of this grammar reads as, so a changed target always shows.
    const double untouched = std::bit_cast<double>(std::uint64_t {0x7ff8'0000'dead'beef});

    while (in.good()) {
        const std::size_t before = position(in);
        const std::string_view rest = std::string_view(text).substr(before);
        const ModelNumber expected = modelReadNumber(rest);

        const TextNumber fromText = readNumber(rest);
        if (fromText.value.has_value() != expected.ok) {
            failWithInput(expected.ok ? "the text reader rejected what the grammar accepts"
                                      : "the text reader accepted what the grammar rejects",
                data, size);
        }
        if (fromText.used != expected.used) {
            failWithInput("the text reader took a different number of characters", data, size);
        }
        if (expected.ok && !sameBits(*fromText.value, expected.value)) {
            failWithInput("the text reader gave a different value", data, size);
        }

        double value = untouched;
        const bool ok = readNumber(in, value);
        const std::size_t after = position(in);

        if (ok != expected.ok) {
            failWithInput(ok ? "readNumber accepted what the grammar rejects"
                             : "readNumber rejected what the grammar accepts",
                data, size);
        }
        if (ok == in.fail()) {
            failWithInput("the return value disagrees with failbit", data, size);
        }
        if (after - before != expected.used) {
            failWithInput("readNumber took a different number of characters", data, size);
        }
        if (ok) {
            if (!sameBits(value, expected.value)) {
                failWithInput("readNumber gave a different value", data, size);
            }
            if (in.eof() != (after == text.size())) {
                failWithInput("eofbit does not tell whether the end was met", data, size);
            }
        } else if (!sameBits(value, untouched)) {
            failWithInput("a failed read changed the target", data, size);
        }
    }

    // A stream that is no longer good gives nothing more.
    const std::size_t before = position(in);
    double value = untouched;
    if (readNumber(in, value) || !sameBits(value, untouched) || position(in) != before
        || !in.fail()) {
        failWithInput("a read from a stream that is not good() did something", data, size);
    }
    return 0;
}
