/*
 * Formats a double in a stack buffer and copies the characters to the stream, handing the cases it
 * does not cover to the base facet. A single shared locale carries the facet.
 */
#include "console/number_format.h"

#include <charconv>

GeneralNumbers::iter_type GeneralNumbers::do_put(iter_type out, std::ios_base& str, char fill,
                                                 double v) const
{
    const auto plain = std::ios_base::fmtflags{};
    const auto special = std::ios_base::floatfield | std::ios_base::showpoint
                         | std::ios_base::showpos | std::ios_base::uppercase;
    if ((str.flags() & special) != plain || str.width() != 0)
        return std::num_put<char>::do_put(out, str, fill, v);
    // %g takes a precision of 0 as 1; so does to_chars.
    char buf[64];
    int precision = static_cast<int>(str.precision());
    // The cap bounds the text: sign, 40 digits, point and "e-308" make 47 characters, which fit in
    // `buf`.
    if (precision > 40)
        return std::num_put<char>::do_put(out, str, fill, v);
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    for (const char* p = buf; p != r.ptr; ++p)
        *out++ = *p;
    return out;
}

const std::locale& general_numbers()
{
    // The locale owns the facet and deletes it; both are built once, on the first call.
    static const std::locale numbers(std::locale::classic(), new GeneralNumbers);
    return numbers;
}
