// Numbers are written in general format with the stream's precision (the
// sticky digit setting). This facet writes them through std::to_chars,
// which gives exactly the text of the C library's %.Ng at a fraction of
// its cost; streams that ask for fixed or scientific notation, a field
// width or a shown point keep the standard conversion.
#pragma once

#include <locale>

class GeneralNumbers : public std::num_put<char> {
protected:
    iter_type do_put(iter_type out, std::ios_base& str, char fill, double v) const override;
};

// The classic locale with GeneralNumbers, for the console's own streams
// and the files written for the user; the global locale stays the
// classic one.
const std::locale& general_numbers();
