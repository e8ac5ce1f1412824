// A template's companions: the sheets of A4 or Letter that its pages are
// printed on, and the files written beside it from what the pen recorded
// (its PDF, and SVG and DXF for cutting machines). Lengths are in the
// template page's millimetres (the file's /mm unit), x to the right and y
// up from the page origin. A writer draws through the pen;
// write_template_files then writes the template file, its companions and
// a notice on the console.
#pragma once

#include "postscript/drawing.h"
#include "postscript/point.h"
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

// One printed sheet: the rectangle of a template page that it shows. A
// page that fits the printable area is one whole sheet at true size; a
// larger one is cut into a grid of windows above a strip of labels.
struct Sheet {
    int page = 1;  // from 1
    int row = 1, rows = 1;        // row 1 at the top
    int column = 1, columns = 1;  // column 1 at the left
    double left = 0, bottom = 0;  // the rectangle's lower left corner, page mm
    bool whole = false;           // the whole printable area, no strip
    int number = 0;               // among the printed sheets, from 1; 0: carries no ink, not printed
};

// The sheets' drawing window, and the strip below it that holds each
// sheet's labels and scale bars; neighbouring windows overlap.
inline constexpr double sheet_window_width = printable_right - printable_left;
inline constexpr double sheet_label_strip = 26.0;
inline constexpr double sheet_window_bottom = printable_bottom + sheet_label_strip;
inline constexpr double sheet_window_height = printable_top - sheet_window_bottom;
inline constexpr double sheet_overlap = 10.0;

// The rectangle of its page that a sheet shows, and where it stands on the sheet.
struct SheetWindow {
    double left, bottom, width, height;  // page mm
    double sheet_left, sheet_bottom;     // sheet mm
};
SheetWindow window_of(const Sheet& s);

// More sheets than this are not written: the template is printed whole.
inline constexpr double most_sheets = 5000;

// The sheets that cover every page's extent, page by page: one whole sheet
// for a page that fits the printable area in size (where it stands, or
// moved onto the sheet), else a grid row by row from the top, each row
// from the left. Empty when more than most_sheets would be needed or an
// extent is not finite. Every sheet is numbered as printed.
std::vector<Sheet> plan_sheets(const std::vector<Extent>& pages);

// The old tiles file's name: "-tiles" before the extension of the file's
// own name, so "h20.PS" gives "h20-tiles.PS" and "v1.2/cone" "v1.2/cone-tiles".
std::string tiles_name(const std::string& template_name);

// The companions' name: the template's file name without its extension,
// so "h20.PS" gives "h20" ("h20.pdf", "h20.svg", "h20-1.dxf").
std::string companion_base(const std::string& template_name);

// The files for cutting machines that each template also writes, as the
// command line asks (--svg, --dxf).
struct CutterFiles {
    bool svg = false;
    bool dxf = false;
};
CutterFiles& cutter_files();

// Runs the writer into the template file and commits it; when it is written
// whole, writes
// its companions beside it (NAME.pdf, and NAME.svg and NAME.dxf as
// cutter_files asks, NAME-1 and NAME-2 of those for a two-page template),
// removes what an earlier template of that name left of its companions,
// and writes one notice line on the console.
void write_template_files(TemplateFile& t, const std::function<Drawing(std::ostream&)>& writer);
