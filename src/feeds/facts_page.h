// A page of the facts a builder needs beside a template's parts (the
// report's dimensions, where the feed goes and its aim) with 100 mm and
// 4 inch scale bars to check the print's scale (drawing/scale_bars.h).
// Coordinates in mm on an A4 or Letter page; writes PostScript through the
// pen.
#pragma once

#include "drawing/drawing.h"
#include "drawing/pen.h"

#include <iosfwd>
#include <string>
#include <vector>

// The height of a page that A4 (297 mm) and Letter (279.4 mm) share, mm:
// a page laid out from its top within it prints on either as it stands.
inline constexpr double shared_page_height = 279.4;

// The facts, each wrapped to the page's width in 10-point Helvetica under
// `title` and the user's `descriptor`, then the bars; the page shown. Facts
// too many for one page go on under the title ", continued", each page
// with its bars.
std::vector<DrawnPage> write_facts_page(std::ostream& os, const std::string& title, const std::string& descriptor,
                                        const std::vector<std::string>& facts);
