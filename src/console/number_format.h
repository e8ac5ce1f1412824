// Numbers are written in general format with the stream's precision (the
// sticky digit setting). This facet writes them as the C library's %.Ng
// would at a fraction of its cost: general_text below; streams that ask for
// fixed or scientific notation, a field width or a shown point keep the
// standard conversion.
#pragma once

#include <cstddef>
#include <locale>

class GeneralNumbers : public std::num_put<char> {
protected:
    iter_type do_put(iter_type out, std::ios_base& str, char fill, double v) const override;
};

// The classic locale with GeneralNumbers, for the console's own streams
// and the files written for the user; the global locale stays the
// classic one.
const std::locale& general_numbers();

// The text of %.Ng for v, N = `precision` from 0 (taken as 1, as %g takes
// it) to 40, written at `first` into a buffer of general_text_room chars;
// returns the end. Up to 15 digits it scales v by an exact power of ten
// and rounds once, which decides every case but a scaled value that falls
// exactly on a half; those, and more digits, go through std::to_chars,
// whose text is %g's.
inline constexpr std::size_t general_text_room = 64;
char* general_text(char* first, double v, int precision);
