// Reads back what a page of the program's own PostScript draws (the
// templates and the pattern plot: paths of lines and arcs, dashes, widths,
// gray or colour, text shown with the standard fonts) into a Drawing, in
// page millimetres. It follows only the operators that those files use;
// colour becomes its gray, and rotated text is kept upright.
#pragma once

#include "postscript/drawing.h"

#include <string>

Drawing read_drawing(const std::string& postscript);
