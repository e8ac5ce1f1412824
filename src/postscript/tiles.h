// Templates larger than a sheet of paper: what each template page draws,
// and the tiles file that cuts such a page into sheets of A4 or Letter.
// Lengths are in the template page's millimetres (the file's /mm unit),
// x to the right and y up from the page origin. A writer draws through the
// pen, which records its ink; write_template_files then writes the template
// file and, when a page runs off the sheet, the tiles file and a notice on
// the console.
#pragma once

#include "postscript/drawing.h"
#include "postscript/template_file.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// What A4 and Letter share, 210 x 279.4 mm, less 6 mm on every side that
// printers cannot print.
inline constexpr double printable_left = 6.0;
inline constexpr double printable_right = 204.0;
inline constexpr double printable_bottom = 6.0;
inline constexpr double printable_top = 273.4;

// Inside the printable area of one sheet, where it stands.
bool fits_sheet(const Extent& e);

// The number the stream writes for v, read back: a drawing lands on the
// rounded coordinates that its file holds, not on the exact ones.
double as_written(const std::ostream& os, double v);
Point as_written(const std::ostream& os, const Point& p);

// The tiles file's name: "-tiles" before the extension of the file's own
// name, so "h20.PS" gives "h20-tiles.PS" and "v1.2/cone" "v1.2/cone-tiles".
std::string tiles_name(const std::string& template_name);

// One printed sheet: the rectangle of a template page that it shows.
struct Sheet {
    int page = 1;  // from 1
    int row = 1, rows = 1;        // row 1 at the top
    int column = 1, columns = 1;  // column 1 at the left
    double left = 0, bottom = 0;  // the rectangle's lower left corner, page mm
};

// The sheets' drawing window, and the strip below it that holds each
// sheet's labels and scale bars; neighbouring windows overlap.
inline constexpr double sheet_window_width = printable_right - printable_left;
inline constexpr double sheet_label_strip = 26.0;
inline constexpr double sheet_window_bottom = printable_bottom + sheet_label_strip;
inline constexpr double sheet_window_height = printable_top - sheet_window_bottom;
inline constexpr double sheet_overlap = 10.0;

// More sheets than this are not written: the template is printed whole.
inline constexpr double most_sheets = 5000;

// The sheets that cover every page's extent, page by page, row by row
// from the top, each row from the left; empty when more than most_sheets
// would be needed or an extent is not finite.
std::vector<Sheet> plan_sheets(const std::vector<Extent>& pages);

// The tiles file: each page's drawing, taken from the template text (its
// pages end at "showpage"), defined once as a procedure and shown on every
// sheet through the sheet's window, with the joining marks, labels and
// scale bars.
void write_tiles(std::ostream& os, const std::string& template_text, const Drawing& drawn,
                 const std::vector<Sheet>& sheets);

// Runs the writer into the template file and commits it, then, when the
// template was written whole and a page does not fit the sheet, writes the
// tiles file and a one-line notice on the console.
void write_template_files(TemplateFile& t, const std::function<Drawing(std::ostream&)>& writer);
