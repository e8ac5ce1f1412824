// Numbers as the program's drawn files write them: the PDF, SVG and DXF
// companions, the sheets' map and the pattern plot's labels. Each text is
// the same in every locale, whatever the console's own streams do.
#pragma once

#include <string>

// A coordinate, length, angle or colour of a PDF, SVG or DXF file: fixed,
// at most four decimals, no trailing zeros, "0" for a negative zero and
// for a value that is not a finite number.
std::string number_text(double v);

// A figure in general format with `digits` significant digits, as the
// console shows a number: the pattern plot's axes and labels.
std::string general_figure(double v, int digits = 3);

// A figure with `decimals` decimals, or in four significant digits past
// a million: the map's sizes in mm and inches.
std::string fixed_figure(double v, int decimals);
