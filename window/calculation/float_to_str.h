#pragma once

#include <string>

// Up to 15 significant digits in general notation with "." whatever the locale;
// "0" for either zero, and "INF", "-INF", "NAN" for what is not a finite number.
std::string FloatToStr(double value);
