// SVG and DXF of one template page for cutting machines, from what the
// page drew: the whole page at true size in millimetres, with cut lines,
// fold lines and text kept apart (SVG groups, folds dashed; DXF layers
// CUT, FOLD and TEXT). Each cut or fold line is written once: a line drawn
// twice, or as a fold over a cut, keeps its first cut.
#pragma once

#include "drawing/drawing.h"
#include "print/sheet_layout.h"

#include <iosfwd>

// How the program's SVG and DXF files start, so that it tells them from
// files of the same name that it did not write.
inline constexpr const char* svg_file_start =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- QUELMIR: a template page at true size, in millimetres -->\n";
inline constexpr const char* dxf_file_start = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n";

// The SVG's y runs down the page: it holds x and minus y of the page. It
// shows the extent to whole millimetres and `margin` mm around it. Marks
// (a plot's lines, fills and labels) keep their own widths, dashes, grays
// and order.
void write_svg(std::ostream& os, const DrawnPage& page, const Extent& extent, double margin = 5);

// ASCII DXF (R12) with y up, as the page.
void write_dxf(std::ostream& os, const DrawnPage& page);
