// Converts arbitrary bytes with TextToNumber and holds the result against the grammar
// model, bit for bit: the value read, or +0.0 for any failure.

#include "mismatch.h"
#include "number_grammar_model.h"
#include "text_to_number.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const ModelNumber expected = modelReadNumber(text);
    const double wanted = expected.ok ? expected.value : 0.0;
    const double got = TextToNumber(text);
    if (std::memcmp(&got, &wanted, sizeof got) != 0) {
        failWithInput(expected.ok ? "TextToNumber gave a different value"
                                  : "TextToNumber did not give +0.0 for a failed read",
            data, size);
    }
    return 0;
}
