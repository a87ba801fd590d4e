#include "text_to_number.h"

#include <locale>
#include <sstream>
#include <string>

#include "number_reading.h"

double TextToNumber(const std::string &text)
{
    double number = 0.0;
    std::istringstream stream(text);
    stream.imbue(std::locale::classic()); // white space as the classic locale has it
    // The grammar's own reader: the standard libraries' extractors differ in what they accept.
    readNumber(stream, number);
    return number;
}
