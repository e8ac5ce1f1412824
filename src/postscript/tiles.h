// Templates larger than a sheet of paper: what each template page draws,
// and the tiles file that cuts such a page into sheets of A4 or Letter.
// Lengths are in the template page's millimetres (the file's /mm unit),
// x to the right and y up from the page origin. A writer records its ink
// as it writes it; write_template_files then writes the template file and,
// when a page runs off the sheet, the tiles file and a notice on the console.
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

// A rectangle that grows to hold everything added to it; empty at first.
struct Extent {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty = true;

    void add(double x, double y);
    void add(const Extent& e);
    double width() const { return empty ? 0 : right - left; }
    double height() const { return empty ? 0 : top - bottom; }
};

// Inside the printable area of one sheet, where it stands.
bool fits_sheet(const Extent& e);

// The number the stream writes for v, read back: a drawing lands on the
// rounded coordinates that its file holds, not on the exact ones.
double as_written(const std::ostream& os, double v);
Point as_written(const std::ostream& os, const Point& p);

// The ink of one page, recorded beside the text that draws it. Points and
// labels are given in the frame that the page translates to (`origin`, as
// written); every stroke of the templates is 1 point wide, butt-capped and
// mitred, so ink reaches at most 10 half widths (the mitre limit) beyond
// its path.
class PageInk {
public:
    explicit PageInk(const Point& origin) : origin_(origin) {}

    // A corner or end of a stroked path, mm.
    void stroke(const Point& p);
    // The same in points, the unit of the dish profile.
    void stroke_points(double x, double y);
    // A circular arc of a stroked path around `centre` from angle a1 to a2
    // (degrees) as PostScript's arc (counterclockwise) or arcn draws it.
    void stroke_arc(const Point& centre, double radius, double a1, double a2, bool counterclockwise);
    // A 14-point Helvetica-Bold label shown from `at`, its safe size: the
    // advance widths of the characters and the font's reach above and
    // below the baseline and past both ends.
    void label(const Point& at, const std::string& text);

    const Extent& extent() const { return ink_; }

private:
    Point origin_;
    Extent ink_;
};

// Width of a text in 14-point Helvetica-Bold, mm, from the font's advance
// widths (a byte outside printable ASCII counts as the widest glyph).
double label_width(const std::string& text);

// Width of a text in Helvetica or Helvetica-Bold at `points`, mm.
double text_width(const std::string& font, double points, const std::string& text);

// What a template writer drew: its title label and each page's ink.
struct DrawnTemplate {
    std::string title;
    std::vector<Extent> pages;
};

// The tiles file's name: "-tiles" before the extension of the file's own
// name, so "h20.PS" gives "h20-tiles.PS" and "v1.2/cone" "v1.2/cone-tiles".
std::string tiles_name(const std::string& template_name);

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

// Runs the writer into the template file; when the file is written, writes
// its companions beside it (NAME.pdf, and NAME.svg and NAME.dxf as
// cutter_files asks, NAME-1 and NAME-2 of those for a two-page template),
// removes what an earlier template of that name left of its companions,
// and writes one notice line on the console. `extents_of` gives each
// page's ink.
void write_template_files(TemplateFile& t, const std::function<Drawing(std::ostream&)>& writer,
                          const std::function<std::vector<Extent>(const Drawing&)>& extents_of);
// The same for a writer that gives only its pages' extents: the drawing is
// read back from the PostScript it wrote.
void write_template_files(TemplateFile& t, const std::function<DrawnTemplate(std::ostream&)>& writer);
