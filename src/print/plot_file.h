// A one-page plot (the pattern command's) in the format its file name
// asks for: ".pdf" a PDF on the given paper, ".svg" an SVG of the whole
// paper in millimetres, any other name the PostScript as it is.
#pragma once

#include "drawing/drawing.h"
#include "print/paper.h"

#include <string>

enum class PlotFormat { postscript, pdf, svg };

// By the extension of the file's own name, in either case.
PlotFormat plot_format(const std::string& name);

// The bytes of the plot file: `postscript` itself, or the drawing of its
// page as PDF or SVG.
std::string plot_file(const std::string& name, const std::string& postscript, const DrawnPage& page, Paper paper);
