#include "postscript/tiles.h"

#include "shell/console.h"
#include "shell/files.h"
#include "shell/units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>

namespace {

bool is_finite(const Extent& e)
{
    return std::isfinite(e.left) && std::isfinite(e.right) && std::isfinite(e.bottom) && std::isfinite(e.top);
}

}  // namespace

bool fits_sheet(const Extent& e)
{
    return e.empty
        || (e.left >= printable_left && e.right <= printable_right && e.bottom >= printable_bottom
            && e.top <= printable_top);
}

double as_written(const std::ostream& os, double v)
{
    std::ostringstream s;
    s.copyfmt(os);
    s << v;
    return std::strtod(s.str().c_str(), nullptr);
}

Point as_written(const std::ostream& os, const Point& p) { return Point(as_written(os, p.xc), as_written(os, p.yc)); }

std::string tiles_name(const std::string& template_name)
{
    std::size_t name_at = file_name_start(template_name);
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
    double count = 1;
};

// The windows cover [lo, hi] with room to spare for rounding their start
// to 0.1 mm; one window that shows the page where the sheet stands (the
// identity placement) is kept so, several are centred on the extent.
Axis plan_axis(double lo, double hi, double window, double identity_start)
{
    const double spare = 0.2;
    double span = hi - lo;
    Axis a;
    a.count = 1 + std::max(0.0, std::ceil((span + spare - window) / (window - sheet_overlap)));
    if (a.count == 1 && lo >= identity_start && hi <= identity_start + window) {
        a.start = identity_start;
        return a;
    }
    double covered = a.count * window - (a.count - 1) * sheet_overlap;
    a.start = std::round((lo - (covered - span) / 2) * 10) / 10;
    return a;
}

}  // namespace

std::vector<Sheet> plan_sheets(const std::vector<Extent>& pages)
{
    std::vector<Axis> across, up;
    double total = 0;
    for (const Extent& e : pages) {
        if (!is_finite(e))
            return {};
        Extent p = e;
        if (p.empty)
            p.add(printable_left, sheet_window_bottom);
        across.push_back(plan_axis(p.left, p.right, sheet_window_width, printable_left));
        up.push_back(plan_axis(p.bottom, p.top, sheet_window_height, sheet_window_bottom));
        total += across.back().count * up.back().count;
    }
    if (!(total <= most_sheets))
        return {};
    std::vector<Sheet> sheets;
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
                s.bottom = up[i].start + (rows - r) * (sheet_window_height - sheet_overlap);
                sheets.push_back(s);
            }
    }
    return sheets;
}

namespace {

// The drawing code of each page of a template: its lines up to each
// "showpage", without the comment and empty lines and without the
// printer correction, which the tiles file applies once to every sheet.
std::vector<std::vector<std::string>> page_code(const std::string& text)
{
    std::ostringstream block;
    ps_scale_block(block);
    std::size_t skip_from = text.find(block.str());
    std::size_t skip_to = skip_from == std::string::npos ? skip_from : skip_from + block.str().size();
    std::vector<std::vector<std::string>> pages(1);
    for (std::size_t at = 0; at < text.size();) {
        if (at == skip_from) {
            at = skip_to;
            continue;
        }
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        bool draws = line.find_first_not_of(' ') != std::string_view::npos && line[0] != '%';
        if (line == "showpage")
            pages.emplace_back();
        else if (draws)
            pages.back().emplace_back(line);
    }
    pages.pop_back();  // what follows the last showpage draws nothing
    return pages;
}

std::string page_procedure(int page) { return "TemplatePage" + std::to_string(page); }

// A procedure of at most this many lines of drawing code: some
// interpreters hold no longer arrays than 65535 elements.
constexpr std::size_t procedure_lines = 4000;

void write_page_procedure(std::ostream& os, int page, const std::vector<std::string>& code)
{
    os << "/" << page_procedure(page) << " {\n";
    for (std::size_t i = 0; i < code.size(); i += procedure_lines) {
        os << "{\n";
        for (std::size_t j = i; j < std::min(code.size(), i + procedure_lines); ++j)
            os << code[j] << "\n";
        os << "} exec\n";
    }
    os << "} def\n";
}

const double window_right = printable_right;
const double window_top = printable_top;

void write_prolog(std::ostream& os)
{
    os << "%%BeginProlog\n";
    ps_mm_procedure(os);
    ps_in_procedure(os);
    os << "/printer-correction {\n";
    ps_scale_block(os);
    os << "} def\n"
       << "/window { newpath " << printable_left << " mm " << sheet_window_bottom << " mm moveto "
       << window_right << " mm " << sheet_window_bottom << " mm lineto " << window_right << " mm "
       << window_top << " mm lineto " << printable_left << " mm " << window_top
       << " mm lineto closepath } def\n"
       << "/strip { newpath " << printable_left << " mm " << printable_bottom << " mm moveto "
       << window_right << " mm " << printable_bottom << " mm lineto " << window_right << " mm "
       << sheet_window_bottom << " mm lineto " << printable_left << " mm " << sheet_window_bottom
       << " mm lineto closepath } def\n"
       // x1 y1 x2 y2 (mm): a line, solid where a sheet is cut, dashed where
       // its neighbour's cut edge is laid.
       << "/line { mm exch mm exch 4 2 roll mm exch mm exch newpath moveto lineto stroke } def\n"
       // The cut line lies on the window's edge, half of it clipped away.
       << "/cut-line { 0.8 setlinewidth [] 0 setdash line } def\n"
       << "/edge-line { 0.4 setlinewidth [2 mm 1.5 mm] 0 setdash line } def\n"
       // x y (mm): a cross with 3 mm arms, the same on both sheets of a join.
       << "/cross { mm exch mm exch newpath moveto -3 mm 0 rmoveto 6 mm 0 rlineto\n"
       << "  -3 mm -3 mm rmoveto 0 6 mm rlineto 0.4 setlinewidth [] 0 setdash stroke } def\n"
       // x y length step (points): a bar 1 mm high with ticks 3 mm high
       // every `step` from its start, all inside its length.
       << "/bar { /step exch def /length exch def /y exch def /x exch def\n"
       << "  gsave newpath x y moveto length 0 rlineto 0 3 mm rlineto length neg 0 rlineto closepath clip\n"
       << "  newpath x y moveto length 0 rlineto 0 1 mm rlineto length neg 0 rlineto closepath fill\n"
       << "  0 step length 0.01 add { x add 0.15 mm sub y moveto\n"
       << "    0.3 mm 0 rlineto 0 3 mm rlineto -0.3 mm 0 rlineto closepath\n"
       << "  } for fill grestore } def\n"
       << "/scale-bars {\n"
       << "  10 mm 25 mm 100 mm 10 mm bar\n"
       << "  10 mm 20 mm 4 in 1 in bar\n"
       << "  /Helvetica findfont 8 scalefont setfont\n"
       << "  113 mm 25 mm moveto (100 mm) show\n"
       << "  114.6 mm 20 mm moveto (4 inches) show\n"
       << "  /Helvetica findfont 7 scalefont setfont\n"
       << "  140 mm 27 mm moveto (Print at 100%, never fitted to the page.) show\n"
       << "  140 mm 23.5 mm moveto (Cut along the solid lines; lay the cut edge) show\n"
       << "  140 mm 20 mm moveto (on the dashed line of the next sheet, with) show\n"
       << "  140 mm 16.5 mm moveto (the crosses on each other.) show\n"
       << "} def\n";
}

void write_joins(std::ostream& os, const Sheet& s)
{
    std::vector<std::string> joins;
    auto name = [](int row, int column) {
        return "row " + std::to_string(row) + " column " + std::to_string(column);
    };
    if (s.row > 1)
        joins.push_back(name(s.row - 1, s.column) + " above");
    if (s.row < s.rows)
        joins.push_back(name(s.row + 1, s.column) + " below");
    if (s.column > 1)
        joins.push_back(name(s.row, s.column - 1) + " on the left");
    if (s.column < s.columns)
        joins.push_back(name(s.row, s.column + 1) + " on the right");
    std::string text = joins.empty() ? "joins no other sheet" : "joins ";
    for (std::size_t i = 0; i < joins.size(); ++i)
        text += (i ? ", " : "") + joins[i];
    os << ps_string(text) << " show\n";
}

void write_marks(std::ostream& os, const Sheet& s)
{
    const double l = printable_left, b = sheet_window_bottom, r = window_right, t = window_top;
    const double mid_in = sheet_overlap / 2;
    auto crosses_across = [&](double y) {
        for (double f : {0.25, 0.75})
            os << l + f * sheet_window_width << " " << y << " cross\n";
    };
    auto crosses_up = [&](double x) {
        for (double f : {0.25, 0.75})
            os << x << " " << b + f * sheet_window_height << " cross\n";
    };
    if (s.row > 1) {
        os << l << " " << t << " " << r << " " << t << " cut-line\n";
        crosses_across(t - mid_in);
    }
    if (s.column > 1) {
        os << l << " " << b << " " << l << " " << t << " cut-line\n";
        crosses_up(l + mid_in);
    }
    if (s.row < s.rows) {
        os << l << " " << b + sheet_overlap << " " << r << " " << b + sheet_overlap << " edge-line\n";
        crosses_across(b + mid_in);
    }
    if (s.column < s.columns) {
        os << r - sheet_overlap << " " << b << " " << r - sheet_overlap << " " << t << " edge-line\n";
        crosses_up(r - mid_in);
    }
}

void write_sheet(std::ostream& os, const Sheet& s, int number, int sheets, const std::string& title)
{
    const double width = sheet_window_width, height = sheet_window_height;
    os << "%%Page: " << number << " " << number << "\n";
    {
        // The rectangle in the template page's millimetres, as %g.
        std::ostringstream g;
        g.imbue(os.getloc());
        g << "% Sheet shows x " << s.left << " to " << s.left + width << " mm, y " << s.bottom << " to "
          << s.bottom + height << " mm of page " << s.page << "\n";
        os << g.str();
    }
    os << "/sheet save def\n"
       << "printer-correction\n"
       << "gsave\n"
       << "window clip\n"
       << printable_left - s.left << " mm " << sheet_window_bottom - s.bottom << " mm translate\n"
       << page_procedure(s.page) << "\n"
       << "grestore\n"
       << "gsave\n"
       << "window clip\n";
    write_marks(os, s);
    os << "grestore\n"
       << "gsave\n"
       << "strip clip\n"
       << "scale-bars\n"
       << "/Helvetica-Bold findfont 9 scalefont setfont\n"
       << "10 mm 15 mm moveto "
       << ps_string("page " + std::to_string(s.page) + ", row " + std::to_string(s.row) + " of "
                    + std::to_string(s.rows) + ", column " + std::to_string(s.column) + " of "
                    + std::to_string(s.columns) + "  (sheet " + std::to_string(number) + " of "
                    + std::to_string(sheets) + ")")
       << " show\n"
       << "/Helvetica findfont 8 scalefont setfont\n"
       << "10 mm 11 mm moveto " << ps_string(title) << " show\n"
       << "10 mm 7.5 mm moveto ";
    write_joins(os, s);
    os << "grestore\n"
       << "sheet restore\n"
       << "showpage\n";
}

std::string trimmed(const std::string& s)
{
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

void write_tiles(std::ostream& os, const std::string& template_text, const Drawing& drawn,
                 const std::vector<Sheet>& sheets)
{
    const std::string title = trimmed(drawn.title);
    os.precision(10);
    os << "%!PS-Adobe-3.0\n"
       << "%%Title: " << title << "\n"
       << "%%Creator: QUELMIR\n"
       << "%%Pages: " << sheets.size() << "\n"
       << "%%PageOrder: Ascend\n"
       << "%%DocumentNeededResources: font Helvetica Helvetica-Bold\n"
       << "%%LanguageLevel: 1\n"
       << "%%EndComments\n"
       << "% The template cut into sheets that print on A4 and on Letter. Print at\n"
       << "% 100% (actual size), never fitted to the page. Each sheet shows the\n"
       << "% rectangle of a template page that the comment after its %%Page: line\n"
       << "% names, in its window at x " << printable_left << " to " << window_right << " mm, y "
       << sheet_window_bottom << " to " << window_top << " mm of the sheet.\n"
       << "% Neighbouring windows overlap by " << sheet_overlap << " mm: cut each sheet along the\n"
       << "% solid lines at its left and top edges and lay it on its neighbours, its\n"
       << "% cut edges on their dashed lines and the crosses on each other. Check\n"
       << "% each sheet with a ruler: its scale bars are 100 mm and 4 inches long.\n";
    write_prolog(os);
    std::vector<std::vector<std::string>> pages = page_code(template_text);
    for (std::size_t i = 0; i < pages.size(); ++i)
        write_page_procedure(os, static_cast<int>(i) + 1, pages[i]);
    os << "%%EndProlog\n";
    int n = 0;
    for (const Sheet& s : sheets)
        write_sheet(os, s, ++n, static_cast<int>(sheets.size()), title);
    os << "%%Trailer\n"
       << "%%EOF\n";
}

namespace {

// A size in the units of the run: whole millimetres, or inches to 0.1.
std::string size_in_units(double mm)
{
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(current_units() == UnitSystem::millimetres ? 0 : 1);
    s << user_length(mm);
    return s.str();
}

}  // namespace

void write_template_files(TemplateFile& t, const std::function<Drawing(std::ostream&)>& writer)
{
    std::ostringstream stream;
    stream.imbue(t.file.stream().getloc());
    const Drawing drawn = writer(stream);
    const std::vector<Extent> pages = page_extents(drawn);
    const std::string text = stream.str();
    t.file.stream() << text;
    bool written = t.file.commit();
    // A page without a finite extent has no size to tell.
    if (!written || std::all_of(pages.begin(), pages.end(), fits_sheet)
        || !std::all_of(pages.begin(), pages.end(), is_finite))
        return;

    double width = 0, height = 0;
    for (const Extent& e : pages) {
        width = std::max(width, e.width());
        height = std::max(height, e.height());
    }
    Console& con = console();
    // A page may fit the sheet in size and yet stand off it.
    bool larger = width > printable_right - printable_left || height > printable_top - printable_bottom;
    std::string size = "The template is " + size_in_units(width) + " x " + size_in_units(height) + " "
                       + unit_word()
                       + (larger ? ", larger than a sheet of A4 or Letter" : " and runs off a sheet of A4 or Letter");
    std::vector<Sheet> sheets = plan_sheets(pages);
    if (sheets.empty()) {
        con.out << " " << size << ", too large to cut into sheets: print it whole \n";
        return;
    }
    std::string name = tiles_name(t.name);
    std::ofstream tiles;
    if (!open_output(tiles, name))
        return;
    write_tiles(tiles, text, drawn, sheets);
    bool joined = std::any_of(sheets.begin(), sheets.end(), [](const Sheet& s) { return s.rows * s.columns > 1; });
    con.out << " " << size << ": " << name << " holds it on " << sheets.size()
            << (sheets.size() == 1 ? " sheet" : " sheets") << (joined ? " to join at the marks" : "") << " \n";
}
