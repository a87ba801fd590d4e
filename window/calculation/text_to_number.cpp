#include "text_to_number.h"

#include <string>

#include "number_reader.h"

double TextToNumber(const std::string &text)
{
    // The grammar's own reader over the text itself: no stream, so no locale, and the standard
    // libraries' extractors, which differ in what they accept, play no part.
    return readNumber(text).value.value_or(0.0);
}
