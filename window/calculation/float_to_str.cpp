#include "float_to_str.h"

#include <cmath>
#include <string>

#include "general_format.h"

std::string FloatToStr(double value)
{
    // printf-style formatting would write "nan", "-nan", "inf" and "-0".
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0.0 ? "INF" : "-INF";
    if (value == 0.0)
        return "0";
    return std::string(formatGeneral(value, 15).view());
}
