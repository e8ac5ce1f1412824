#include "console/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// 10^0 to 10^22, every one exact in a double.
constexpr double exact_tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int fast_digits = 15;

char* slow_text(char* first, double v, int precision)
{
    return std::to_chars(first, first + general_text_room, v, std::chars_format::general, precision).ptr;
}

// The `digits` decimal digits of n, n below 10^digits, with leading zeros.
void write_digits(char* at, std::uint64_t n, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
}

}  // namespace

char* general_text(char* first, double v, int precision)
{
    int p = precision == 0 ? 1 : precision;
    if (p < 1 || p > fast_digits || !std::isfinite(v))
        return slow_text(first, v, precision);
    char* out = first;
    if (std::signbit(v))
        *out++ = '-';
    double a = std::fabs(v);
    if (a == 0) {
        *out++ = '0';
        return out;
    }
    // The decimal exponent from the binary one, floor(binary log10 2) in
    // integers (78913 / 2^18 is log10 2 to within 1e-6): floor(log10 a) is
    // this or one more.
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    int binary = static_cast<int>(bits >> 52) - 1023;
    int e = binary * 78913 >> 18;
    // s = a 10^(p - 1 - e), which must lie in [10^(p-1), 10^p). One
    // rounding, an exact power of ten: s lies within half its last place
    // of the true product, and that place is at most 1/8 below 10^15, so
    // unless s ends in exactly .5 it rounds to the integer the exact value
    // rounds to. A value rounded up onto 10^(p-1) or 10^p gives the same
    // text either way.
    double s = 0;
    for (int tries = 0;; ++tries) {
        int k = p - 1 - e;
        if (k > 22 || k < -22 || tries == 2)
            return slow_text(first, v, precision);
        s = k >= 0 ? a * exact_tens[k] : a / exact_tens[-k];
        if (s >= exact_tens[p])
            ++e;
        else if (s < exact_tens[p - 1])
            --e;
        else
            break;
    }
    auto n = static_cast<std::uint64_t>(s);
    double part = s - static_cast<double>(n);
    if (part == 0.5)
        return slow_text(first, v, precision);
    if (part > 0.5)
        ++n;
    if (n == static_cast<std::uint64_t>(exact_tens[p])) {
        n /= 10;
        ++e;
    }
    char digits[fast_digits];
    write_digits(digits, n, p);
    // %g drops the fraction's trailing zeros, and the point with them.
    int kept = p;
    while (kept > 1 && digits[kept - 1] == '0')
        --kept;
    if (e < -4 || e >= p) {
        *out++ = digits[0];
        if (kept > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + kept, out);
        }
        *out++ = 'e';
        *out++ = e < 0 ? '-' : '+';
        int x = e < 0 ? -e : e;
        if (x >= 100)
            *out++ = static_cast<char>('0' + x / 100);
        *out++ = static_cast<char>('0' + x / 10 % 10);
        *out++ = static_cast<char>('0' + x % 10);
    } else if (e >= 0) {
        out = std::copy(digits, digits + e + 1, out);
        if (kept > e + 1) {
            *out++ = '.';
            out = std::copy(digits + e + 1, digits + kept, out);
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -e - 1, '0');
        out = std::copy(digits, digits + kept, out);
    }
    return out;
}

GeneralNumbers::iter_type GeneralNumbers::do_put(iter_type out, std::ios_base& str, char fill,
                                                 double v) const
{
    const auto plain = std::ios_base::fmtflags{};
    const auto special = std::ios_base::floatfield | std::ios_base::showpoint
                         | std::ios_base::showpos | std::ios_base::uppercase;
    if ((str.flags() & special) != plain || str.width() != 0)
        return std::num_put<char>::do_put(out, str, fill, v);
    int precision = static_cast<int>(str.precision());
    if (precision > 40)
        return std::num_put<char>::do_put(out, str, fill, v);
    char buf[general_text_room];
    return std::copy(buf, general_text(buf, v, precision), out);
}

const std::locale& general_numbers()
{
    // The locale owns the facet and deletes it; both are built once, on the first call.
    static const std::locale numbers(std::locale::classic(), new GeneralNumbers);
    return numbers;
}
