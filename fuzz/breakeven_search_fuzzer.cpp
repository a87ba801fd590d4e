// Runs the fast breakeven search and the one-by-one count on the same three amounts
// and requires the same report, byte for byte.

#include "breakeven_search.h"
#include "captured_report.h"
#include "mismatch.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The one-by-one count walks every whole count below maxAttempts; beyond this bound
// a run would take too long to keep the fuzzer fast.
constexpr double attemptsBound = 4096.0;

// Eight input bytes as a double; missing bytes read as zero.
double takeDouble(const std::uint8_t *&data, std::size_t &size)
{
    unsigned char bytes[sizeof(double)] = {};
    const std::size_t n = size < sizeof bytes ? size : sizeof bytes;
    std::memcpy(bytes, data, n);
    data += n;
    size -= n;
    double value = 0.0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The programs read only finite amounts; a non-finite pattern becomes the largest
// amount of its sign, which keeps the near-overflow cases frequent.
double finiteAmount(double value)
{
    if (std::isfinite(value)) {
        return value;
    }
    return std::signbit(value) ? -std::numeric_limits<double>::max()
                               : std::numeric_limits<double>::max();
}

// fmod keeps the sign, signed zeros, fractions and tiny values of a bounded amount.
double boundedAttempts(double value)
{
    return std::fabs(value) < attemptsBound ? value : std::fmod(value, attemptsBound);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::uint8_t *const input = data;
    const std::size_t inputSize = size;
    const double maxAttempts = boundedAttempts(finiteAmount(takeDouble(data, size)));
    const double bet = finiteAmount(takeDouble(data, size));
    const double reraise = finiteAmount(takeDouble(data, size));

    const std::string fast = capturedReport(searchBreakeven, maxAttempts, bet, reraise);
    const std::string counted
        = capturedReport(searchBreakevenByCounting, maxAttempts, bet, reraise);
    if (fast != counted) {
        std::fprintf(stderr,
            "maxAttempts %a, bet %a, reraise %a\n--- fast search:\n%s\n"
            "--- one-by-one count:\n%s\n",
            maxAttempts, bet, reraise, fast.c_str(), counted.c_str());
        failWithInput("the fast search and the count wrote different reports", input, inputSize);
    }
    return 0;
}
