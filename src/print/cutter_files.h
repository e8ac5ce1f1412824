// SVG and DXF of a template for cutting machines, from what its pages
// drew: one file for the whole template at true size in millimetres (a
// template of several pages has them side by side), with cut lines,
// fold lines and text kept apart (SVG groups, folds dashed; DXF layers
// CUT, FOLD and TEXT). Each cut or fold line is written once: a line drawn
// twice, or as a fold over a cut, keeps its first cut.
#pragma once

#include "drawing/drawing.h"
#include "print/sheet_layout.h"

#include <iosfwd>
#include <string>
#include <vector>

// How the program's SVG and DXF files start, so that it tells them from
// files of the same name that it did not write.
inline constexpr const char* svg_file_start =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- QUELMIR: a template page at true size, in millimetres -->\n";
inline constexpr const char* dxf_file_start = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n";

// The gap between two pages of a template laid side by side, mm: room
// for a cutter to keep the parts apart.
inline constexpr double part_gap = 20;

// The pages of a template as one drawing for a cutter: each page moved to
// start `part_gap` mm right of the one before it, their lowest ink level,
// and labelled "page 1", "page 2" below it. A one-page template is its
// page as it stands. `extents` are the pages' ink, as page_extents gives.
DrawnPage side_by_side(const Drawing& drawing, const std::vector<Extent>& extents);

// The SVG's y runs down the page: it holds x and minus y of the page. It
// shows the extent to whole millimetres and `margin` mm around it. Marks
// (a plot's lines, fills and labels) keep their own widths, dashes, grays
// and order. A companion names its template's file (`template_name`, the
// name as stored, without its folder) in a marker comment; a plot has none.
void write_svg(std::ostream& os, const DrawnPage& page, const Extent& extent, double margin = 5,
               const std::string& template_name = "");

// ASCII DXF (R12) with y up, as the page; the marker opens it as a 999
// comment when `template_name` is given.
void write_dxf(std::ostream& os, const DrawnPage& page, const std::string& template_name = "");
