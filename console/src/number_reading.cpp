#include "number_reading.h"

#include <charconv>
#include <string>
#include <system_error>

namespace {

class CharacterSource {
public:
    explicit CharacterSource(std::istream &in)
        : buffer_(*in.rdbuf())
    {
    }

    // The next character, or EOF; remembers when the end was met.
    int peek()
    {
        const int c = buffer_.sgetc();
        if (c == std::char_traits<char>::eof()) {
            ended_ = true;
        }
        return c;
    }

    char take() { return static_cast<char>(buffer_.sbumpc()); }
    [[nodiscard]] bool ended() const { return ended_; }

private:
    std::streambuf &buffer_;
    bool ended_ = false;
};

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Appends a run of digits; returns whether it held a non-zero digit.
bool takeDigits(CharacterSource &source, std::string &text, bool &sawDigit)
{
    bool sawNonZero = false;
    while (isDigit(source.peek())) {
        const char digit = source.take();
        sawNonZero = sawNonZero || digit != '0';
        sawDigit = true;
        text.push_back(digit);
    }
    return sawNonZero;
}

bool takeOneOf(CharacterSource &source, std::string &text, char first, char second)
{
    const int c = source.peek();
    if (c == first || c == second) {
        text.push_back(source.take());
        return true;
    }
    return false;
}

} // namespace

bool readNumber(std::istream &in, double &value)
{
    const std::istream::sentry skipWhiteSpace(in); // also flushes the tied output stream
    if (!skipWhiteSpace) {
        return false;
    }

    CharacterSource source(in);
    std::string text;
    bool sawDigit = false;

    const int sign = source.peek();
    if ((sign == '+' || sign == '-') && source.take() == '-') {
        text.push_back('-'); // from_chars takes no plus sign
    }
    bool nonZero = takeDigits(source, text, sawDigit);
    if (source.peek() == '.') {
        text.push_back(source.take());
        nonZero = takeDigits(source, text, sawDigit) || nonZero;
    }

    bool complete = sawDigit;
    if (sawDigit && takeOneOf(source, text, 'e', 'E')) {
        takeOneOf(source, text, '+', '-');
        bool sawExponentDigit = false;
        takeDigits(source, text, sawExponentDigit);
        complete = sawExponentDigit;
    }

    std::ios::iostate state = source.ended() ? std::ios::eofbit : std::ios::goodbit;
    double parsed = 0.0;
    if (complete) {
        // Only grammar-checked text reaches the conversion; a range error shows as
        // infinity or as zero from non-zero digits, never for a subnormal.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        complete = error == std::errc {} && end == text.data() + text.size()
            && (parsed != 0.0 || !nonZero);
    }
    if (complete) {
        value = parsed;
    } else {
        state |= std::ios::failbit;
    }
    in.setstate(state);
    return complete;
}
