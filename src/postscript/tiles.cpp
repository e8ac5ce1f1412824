/*
 * Measures the ink of template pages, plans the sheets they print on, and writes the template with
 * the files beside it. An extent grows with each stroke or label, plan_sheets turns one extent per
 * page into numbered sheets, and window_of gives the rectangle that a sheet shows.
 * write_template_files lets the writer draw into memory, copies that text to the template file,
 * and goes on to the companions only when the file closed without an error. Companions that no
 * longer belong are removed after the new ones are written, since the list of new names decides
 * which to keep. The flags in cutter_files are shared by the whole program, so they have to be set
 * before a template is written.
 */
#include "postscript/tiles.h"

#include "postscript/cutter_files.h"
#include "postscript/page_reader.h"
#include "postscript/sheets.h"
#include "shell/console.h"
#include "shell/output_file.h"
#include "shell/units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The file's own millimetre, points.
constexpr double points_per_file_mm = 2.834646;

// Ink beyond a stroked path: 10 (the default mitre limit) half widths of
// the 1-point line, mm.
constexpr double stroke_reach = 10 * 0.5 / points_per_file_mm;

// 14-point Helvetica-Bold: the em in mm, and how far its glyphs reach
// beyond the baseline and the advance widths, in ems (the font's highest
// ASCII glyph stands 0.77 em up, its lowest 0.22 em down).
constexpr double label_em = 14 / points_per_file_mm;
// The reaches are rounded up from the glyphs' own, so a label's box is a little too large rather
// than too small: 0.8 em is 3.95 mm here.
constexpr double label_above = 0.8;
constexpr double label_below = 0.3;
constexpr double label_past_ends = 0.1;

// Advance widths of Helvetica-Bold, thousandths of an em, characters 32
// to 126; anything else counts as the widest glyph.
constexpr short helvetica_bold[95] = {
    278, 333, 474, 556, 556, 889, 722, 278, 333, 333, 389, 584, 278, 333, 278, 278,  //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,  // 0-9:;<=>?
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,  // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,  // P-Z[\]^_
    278, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,  // `a-o
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};      // p-z{|}~
// Above the bold table's largest entry, 975, so a byte outside the table is measured wide rather
// than narrow.
constexpr double widest_glyph = 1000;

// The same for Helvetica.
constexpr short helvetica[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0-9:;<=>?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P-Z[\]^_
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // `a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // p-z{|}~

// One NaN or infinite side is enough to fail, and plan_sheets then gives no sheets for the whole
// template, not just for that page.
bool is_finite(const Extent& e)
{
    return std::isfinite(e.left) && std::isfinite(e.right) && std::isfinite(e.bottom) && std::isfinite(e.top);
}

}  // namespace

void Extent::add(double x, double y)
{
    // A coordinate without a value makes the extent one for good: min and
    // max would pass over it.
    if (std::isnan(x) || std::isnan(y) || (!empty && std::isnan(left)))
        x = y = std::numeric_limits<double>::quiet_NaN();
    // The first point sets all four sides, so what they held before never enters min and max. A
    // NaN point comes here too and overwrites good sides; the next call finds left NaN and turns
    // its own point into NaN, which keeps the extent that way.
    if (empty || std::isnan(x)) {
        left = right = x;
        bottom = top = y;
        empty = false;
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
}

void Extent::add(const Extent& e)
{
    // The sides of an empty extent are not coordinates; adding them would stretch this one to a
    // place without ink.
    if (e.empty)
        return;
    // Two opposite corners span the rectangle, and going through the point version keeps its NaN
    // rule.
    add(e.left, e.bottom);
    add(e.right, e.top);
}

bool fits_sheet(const Extent& e)
{
    // The limits themselves still fit, and a page without ink does too. A NaN side fails its
    // comparison, so such an extent does not fit. Position counts here, while plan_sheets asks
    // only for the size.
    return e.empty
        || (e.left >= printable_left && e.right <= printable_right && e.bottom >= printable_bottom
            && e.top <= printable_top);
}

double as_written(const std::ostream& os, double v)
{
    std::ostringstream s;
    // Precision, number flags and locale come from os. At the default six digits, 123.45678 is
    // written as 123.457 and that is what comes back.
    s.copyfmt(os);
    s << v;
    return std::strtod(s.str().c_str(), nullptr);
}

Point as_written(const std::ostream& os, const Point& p) { return Point(as_written(os, p.xc), as_written(os, p.yc)); }

void PageInk::stroke(const Point& p)
{
    double x = origin_.xc + p.xc, y = origin_.yc + p.yc;
    ink_.add(x - stroke_reach, y - stroke_reach);
    ink_.add(x + stroke_reach, y + stroke_reach);
}

void PageInk::stroke_points(double x, double y) { stroke(Point(x / points_per_file_mm, y / points_per_file_mm)); }

// The farthest points of an arc are its ends and the multiples of 90 degrees inside the sweep. An
// arc from 30 to 200 adds 30, 200, 90 and 180; with the ends alone, the top of the arc would be
// missed.
void PageInk::stroke_arc(const Point& centre, double radius, double a1, double a2, bool counterclockwise)
{
    // The sweep as PostScript takes it: the end angle is moved by whole
    // turns until it lies on the drawing side of the start.
    if (counterclockwise)
        while (a2 < a1)
            a2 += 360;
    else
        while (a2 > a1)
            a2 -= 360;
    // Once the sweep is known its direction no longer matters. Clockwise from 10 to 350 has become
    // 10 to -10 and is handled as -10 to 10.
    double from = std::min(a1, a2), to = std::max(a1, a2);
    // The point stays relative to the origin, since stroke adds origin_ itself.
    auto at = [&](double deg) {
        double a = deg * std::acos(-1.0) / 180;
        stroke(centre + Point(radius * std::cos(a), radius * std::sin(a)));
    };
    at(from);
    at(to);
    // The arc's extremes across and up the page.
    for (double q = std::ceil(from / 90) * 90; q < to && to - from < 720; q += 90)
        at(q);
}

// Adds up the advance widths without kerning: "ab" is 556 + 611 = 1167 thousandths, 5.76 mm at the
// label size.
double label_width(const std::string& text)
{
    double thousandths = 0;
    for (unsigned char c : text)
        thousandths += (c >= 32 && c <= 126) ? helvetica_bold[c - 32] : widest_glyph;
    return thousandths / 1000 * label_em;
}

double text_width(const std::string& font, double points, const std::string& text)
{
    // A font name other than exactly "Helvetica-Bold" is measured with the Helvetica table. "page
    // 1" at 12 points is 3058 thousandths there, 12.9 mm.
    const short* widths = font == "Helvetica-Bold" ? helvetica_bold : helvetica;
    double thousandths = 0;
    for (unsigned char c : text)
        thousandths += (c >= 32 && c <= 126) ? widths[c - 32] : widest_glyph;
    return thousandths / 1000 * points / points_per_file_mm;
}

// Treats the label as level text that starts at `at` on its baseline. "A" at 10, 10 covers 9.51 to
// 14.06 across and 8.52 to 13.95 up.
void PageInk::label(const Point& at, const std::string& text)
{
    double x = origin_.xc + at.xc, y = origin_.yc + at.yc;
    ink_.add(x - label_past_ends * label_em, y - label_below * label_em);
    ink_.add(x + label_width(text) + label_past_ends * label_em, y + label_above * label_em);
}

std::string tiles_name(const std::string& template_name)
{
    std::size_t name_at = template_name.rfind('/');
    name_at = name_at == std::string::npos ? 0 : name_at + 1;
    // The search runs over the whole path, so the dot may belong to a folder; comparing it with
    // name_at rules that out. In "v1.2/cone" the dot is at 2 and the name starts at 5.
    std::size_t dot = template_name.rfind('.');
    // A name's leading dot (".PS", "..") starts no extension.
    bool extension = dot != std::string::npos && dot > name_at && template_name.substr(name_at) != "..";
    std::size_t cut = extension ? dot : template_name.size();
    return template_name.substr(0, cut) + "-tiles" + template_name.substr(cut);
}

namespace {

// Sheets along one axis: the start of the first window and their number.
struct Axis {
    double start = 0;
    // Kept as a double because a huge extent can need more windows than an int holds; plan_sheets
    // converts it only after checking the total.
    double count = 1;
};

// The windows cover [lo, hi] with room to spare for rounding their start
// to 0.1 mm; one window that shows the page where the sheet stands (the
// identity placement) is kept so, several are centred on the extent.
Axis plan_axis(double lo, double hi, double window, double identity_start)
{
    // Rounding moves the start by at most 0.05 mm, and the spare leaves at least 0.1 mm at each
    // end to take that up.
    const double spare = 0.2;
    double span = hi - lo;
    Axis a;
    // Each window after the first adds its width less the overlap. A span of 300 in windows of 198
    // gives (300.2 - 198) / 188 = 0.54, rounded up to 1, so two windows.
    a.count = 1 + std::max(0.0, std::ceil((span + spare - window) / (window - sheet_overlap)));
    if (a.count == 1 && lo >= identity_start && hi <= identity_start + window) {
        a.start = identity_start;
        return a;
    }
    double covered = a.count * window - (a.count - 1) * sheet_overlap;
    // What the windows cover beyond the span is shared between both ends: two windows of 198 cover
    // 386, so for 0 to 300 the first starts at -43.
    a.start = std::round((lo - (covered - span) / 2) * 10) / 10;
    return a;
}

}  // namespace

SheetWindow window_of(const Sheet& s)
{
    // A whole sheet shows 198 x 267.4 mm. A grid sheet shows 198 x 241.4 mm and stands 26 mm
    // higher, which leaves the label strip free.
    if (s.whole)
        return {s.left, s.bottom, printable_right - printable_left, printable_top - printable_bottom,
                printable_left, printable_bottom};
    return {s.left, s.bottom, sheet_window_width, sheet_window_height, printable_left, sheet_window_bottom};
}

namespace {

// The shift that brings [lo, hi] inside [a, b], to 0.1 mm when that still fits.
double shift_into(double lo, double hi, double a, double b)
{
    // Expects a span no longer than b - a; only one end can then lie outside, and one shift is
    // enough.
    double exact = lo < a ? a - lo : hi > b ? b - hi : 0;
    // Rounds away from zero so that the shifted end lands inside: 5.23 against 6 needs 0.77 and
    // moves by 0.8, to 6.03. The 1e-6 keeps a shift that is 0.3 but for floating-point noise from
    // becoming 0.4.
    double rounded = exact > 0 ? std::ceil(exact * 10 - 1e-6) / 10 : std::floor(exact * 10 + 1e-6) / 10;
    return lo + rounded >= a && hi + rounded <= b ? rounded : exact;
}

}  // namespace

// Works in two passes: the first plans both axes of each page and adds up the sheets, the second
// builds them. Too large a total is thus found before any sheet is stored.
std::vector<Sheet> plan_sheets(const std::vector<Extent>& pages)
{
    std::vector<Axis> across, up;
    std::vector<bool> whole;
    double total = 0;
    for (const Extent& e : pages) {
        if (!is_finite(e))
            return {};
        // A page without ink becomes a single point in the printable corner and so still gets one
        // whole sheet.
        Extent p = e;
        if (p.empty)
            p.add(printable_left, printable_bottom);
        bool fits = p.width() <= printable_right - printable_left && p.height() <= printable_top - printable_bottom;
        whole.push_back(fits);
        if (fits) {
            // Moving the ink right by 0.8 means starting the window 0.8 further left, at 5.2
            // instead of 6; hence the minus sign.
            across.push_back({printable_left - shift_into(p.left, p.right, printable_left, printable_right), 1});
            up.push_back({printable_bottom - shift_into(p.bottom, p.top, printable_bottom, printable_top), 1});
        } else {
            across.push_back(plan_axis(p.left, p.right, sheet_window_width, printable_left));
            up.push_back(plan_axis(p.bottom, p.top, sheet_window_height, sheet_window_bottom));
        }
        total += across.back().count * up.back().count;
    }
    // Written as a negation so that a NaN total is refused too. Past this test the counts are
    // small enough to convert to int.
    if (!(total <= most_sheets))
        return {};
    std::vector<Sheet> sheets;
    int number = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        int columns = static_cast<int>(across[i].count), rows = static_cast<int>(up[i].count);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                Sheet s;
                s.page = static_cast<int>(i) + 1;
                s.row = r;
                s.rows = rows;
                s.column = c;
                s.columns = columns;
                s.left = across[i].start + (c - 1) * (sheet_window_width - sheet_overlap);
                // Rows count down from the top while y runs up, so the last row starts at the axis
                // start and row 1 lies highest. With two rows, row 1 is 231.4 mm above row 2.
                s.bottom = up[i].start + (rows - r) * (sheet_window_height - sheet_overlap);
                s.whole = whole[i];
                s.number = ++number;
                sheets.push_back(s);
            }
    }
    return sheets;
}

// One object for the whole program, made at the first call with both flags false; the reference
// lets the caller set them.
CutterFiles& cutter_files()
{
    static CutterFiles files;
    return files;
}

std::string companion_base(const std::string& template_name)
{
    std::string tiles = tiles_name(template_name);
    // tiles_name puts the suffix in whatever the name, so the search finds it. The last match is
    // taken because the name may hold one already: "my-tiles.PS" becomes "my-tiles-tiles.PS" and
    // gives "my-tiles".
    std::size_t at = tiles.rfind("-tiles");
    return tiles.substr(0, at);
}

namespace {

// A size in the units of the run: whole millimetres, or inches to 0.1;
// a size past any sheet in the three digits of the console's lengths.
std::string size_in_units(double mm)
{
    std::ostringstream s;
    s.imbue(console().out.getloc());
    double v = user_length(mm);
    if (std::abs(v) < 1e6) {
        s.setf(std::ios::fixed);
        s.precision(current_units() == UnitSystem::metric ? 0 : 1);
    } else {
        // Without the fixed flag, precision counts significant digits: 1234567 prints as 1.23e+06.
        s.precision(3);
    }
    s << v;
    return s.str();
}

// Not a link, a device, a FIFO or a folder: only such a file is ever removed.
bool regular_file(const std::string& name)
{
    std::error_code e;
    // symlink_status looks at the link itself, so a link to a regular file does not count as one.
    // With the error code a missing file gives false instead of an exception.
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(name, e));
}

// A companion written whole, or an error line and no file of that name:
// a file that an earlier template left there would no longer match.
bool write_companion(const std::string& name, const std::string& template_name,
                     const std::function<void(std::ostream&)>& write)
{
    Console& con = console();
    // A template that is itself called "h20.pdf" has the base "h20", and its PDF would take the
    // same name.
    if (name == template_name) {
        con.err << " ERROR - " << name << " would replace the template: it is not written \n";
        return false;
    }
    OutputFile f;
    // Cleared so that the reason printed below is not left over from an earlier call.
    errno = 0;
    if (!f.open(name)) {
        const char* reason = errno ? std::strerror(errno) : std::strerror(ENAMETOOLONG);
        con.err << " ERROR - could not create " << name << ": " << reason << " \n";
        if (regular_file(name))
            std::remove(name.c_str());
        return false;
    }
    write(f.stream());
    if (f.commit())
        return true;
    if (regular_file(name))
        std::remove(name.c_str());
    return false;
}

}  // namespace

// Adapts a writer that only produces PostScript: its text is read back into a Drawing, and the
// extents it reports are kept for the second callback. This relies on the other overload calling
// the writer before it asks for the extents.
void write_template_files(TemplateFile& t, const std::function<DrawnTemplate(std::ostream&)>& writer)
{
    std::vector<Extent> extents;
    write_template_files(t, [&](std::ostream& os) {
        std::ostringstream text;
        text.copyfmt(os);
        DrawnTemplate drawn = writer(text);
        os << text.str();
        Drawing d = read_drawing(text.str());
        d.title = drawn.title;
        // Gives the drawing as many pages as the writer reported, so that pages and extents match
        // by index.
        d.pages.resize(drawn.pages.size());
        extents = drawn.pages;
        return d;
    }, [&](const Drawing&) { return extents; });
}

void write_template_files(TemplateFile& t, const std::function<Drawing(std::ostream&)>& writer,
                          const std::function<std::vector<Extent>(const Drawing&)>& extents_of)
{
    // The writer draws into memory with the file's locale, so the numbers are formatted as the
    // file would have them.
    std::ostringstream stream;
    stream.imbue(t.file.getloc());
    Drawing drawing = writer(stream);
    // Asked before close, after which is_open would be false in any case. Failure is tested after
    // close, as buffered text may only reach the disk then.
    bool written = t.file.is_open();
    t.file << stream.str();
    t.file.close();
    if (!written || t.file.fail())
        return;
    const std::vector<Extent> extents = extents_of(drawing);

    const std::string base = companion_base(t.name);
    const CutterFiles& cutters = cutter_files();
    std::vector<std::string> stale = {base + ".pdf", tiles_name(t.name)};
    for (const char* ext : {".svg", ".dxf"})
        for (const char* part : {"", "-1", "-2"})
            stale.push_back(base + part + ext);
    // Holds the names attempted, including those that failed; write_companion has dealt with these
    // already, and the clean-up below passes over them.
    std::vector<std::string> writing;

    // The largest width and height are taken separately and may come from different pages: 100 x
    // 300 and 250 x 50 give 250 x 300.
    double width = 0, height = 0;
    for (const Extent& e : extents) {
        width = std::max(width, e.width());
        height = std::max(height, e.height());
    }
    std::vector<Sheet> sheets = plan_sheets(extents);
    bool whole = std::all_of(sheets.begin(), sheets.end(), [](const Sheet& s) { return s.whole; });
    std::string size = "The template is " + size_in_units(width) + " x " + size_in_units(height) + " " + unit_word()
                       + ", larger than a sheet of A4 or Letter";
    std::string notice;
    bool pdf = false;
    int printed = 0;
    if (!sheets.empty()) {
        printed = number_inked(sheets, drawing);
        const std::string pdf_name = base + ".pdf";
        writing.push_back(pdf_name);
        pdf = write_companion(pdf_name, t.name, [&](std::ostream& os) {
            write_sheets_pdf(os, drawing, extents, sheets, user_paper());
        });
    }
    std::vector<std::string> cut_files;
    for (std::size_t i = 0; i < drawing.pages.size(); ++i) {
        std::string name = base + (drawing.pages.size() > 1 ? "-" + std::to_string(i + 1) : "");
        // A page without an extent of its own gets an empty one rather than a read past the end.
        const Extent e = i < extents.size() ? extents[i] : Extent();
        if (cutters.svg) {
            writing.push_back(name + ".svg");
            if (write_companion(name + ".svg", t.name,
                                [&](std::ostream& os) { write_svg(os, drawing.pages[i], e); }))
                cut_files.push_back(name + ".svg");
        }
        if (cutters.dxf) {
            writing.push_back(name + ".dxf");
            if (write_companion(name + ".dxf", t.name, [&](std::ostream& os) { write_dxf(os, drawing.pages[i]); }))
                cut_files.push_back(name + ".dxf");
        }
    }
    // The template's own name is spared, since a template saved as "h20.svg" is on the stale list
    // itself.
    for (const std::string& name : stale)
        if (name != t.name && std::find(writing.begin(), writing.end(), name) == writing.end() && regular_file(name))
            std::remove(name.c_str());

    // The empty case has to be tested first: all_of over no sheets is true, so `whole` is set then
    // as well.
    if (sheets.empty())
        notice = size + ", too large to cut into sheets: print it whole";
    else if (whole && !pdf)
        notice = std::string("The template fits ") + (sheets.size() == 1 ? "one sheet" : "a sheet a page")
                 + "; no PDF of it was written";
    else if (whole)
        notice = sheets.size() == 1 ? "The template fits one sheet: " + base + ".pdf prints it at 100 %"
                                    : "The template fits a sheet a page: " + base + ".pdf prints it on "
                                          + std::to_string(sheets.size()) + " sheets at 100 %";
    else if (!pdf)
        notice = size + "; no PDF of it was written";
    else
        notice = size + ": " + base + ".pdf holds it on " + std::to_string(printed)
                 + (printed == 1 ? " sheet" : " sheets") + " and a map, to print at 100 % and join at the marks";
    if (!cut_files.empty()) {
        notice += "; for a cutter ";
        for (std::size_t i = 0; i < cut_files.size(); ++i)
            notice += (i == 0 ? "" : i + 1 == cut_files.size() ? " and " : ", ") + cut_files[i];
    }
    console().out << " " << notice << " \n";
}
