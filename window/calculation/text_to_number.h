#pragma once

#include <string>

// The number that the text starts with, read by the number grammar, or 0 when no number can be
// read or it lies outside the range of a double. Whatever follows the number is ignored.
double TextToNumber(const std::string &text);
