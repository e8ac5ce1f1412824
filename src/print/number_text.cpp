/*
 * Turns numbers into text for the drawn files in three independent ways: a compact fixed form for
 * coordinates, a general form by significant digits, and a form with a set count of decimals.
 */
#include "print/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

std::string number_text(double v)
{
    if (!std::isfinite(v))
        v = 0;
    // Ten-thousandths as a whole number while they fit one exactly: the
    // common case, and much cheaper than a decimal conversion.
    if (std::abs(v) < 1e11) {
        // Below 1e11 the product stays under 1e15, within the whole numbers a double holds
        // exactly.
        long long n = std::llround(v * 10000);
        if (n == 0)
            return "0";
        char buf[32];
        char* end = buf + sizeof buf;
        char* at = end;
        unsigned long long u = n < 0 ? -static_cast<unsigned long long>(n) : n;
        int digits = 0;
        bool fraction = false;
        // Digits come out last first, so the buffer fills from its end. Zeros are skipped until a
        // nonzero decimal appears, and at least five digits are taken to give a leading zero: 0.05
        // is 500 and yields "0.05".
        while (u > 0 || digits < 5) {
            int d = static_cast<int>(u % 10);
            u /= 10;
            if (digits < 4) {
                if (d != 0 || fraction) {
                    *--at = static_cast<char>('0' + d);
                    fraction = true;
                }
                if (digits == 3 && fraction)
                    *--at = '.';
            } else {
                *--at = static_cast<char>('0' + d);
            }
            ++digits;
        }
        if (n < 0)
            *--at = '-';
        return std::string(at, end);
    }
    char buf[400];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4).ptr);
    // Four decimals are always present here, so the erasing stops at the point and spares the
    // whole part's zeros.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string general_figure(double v, int digits)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.precision(digits);
    os << v;
    return os.str();
}

std::string fixed_figure(double v, int decimals)
{
    char buf[64];
    if (std::abs(v) < 1e6)
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    else
        std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}
