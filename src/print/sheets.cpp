#include "print/sheets.h"

#include "drawing/arc.h"
#include "print/file_marks.h"
#include "print/number_text.h"
#include "print/pdf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

namespace {

struct Rect {
    double left, bottom, right, top;
};

// Liang and Barsky: some of the segment lies inside the rectangle.
bool segment_meets(Point a, Point b, const Rect& r)
{
    double t0 = 0, t1 = 1, dx = b.xc - a.xc, dy = b.yc - a.yc;
    auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return edge(-dx, a.xc - r.left) && edge(dx, r.right - a.xc) && edge(-dy, a.yc - r.bottom)
        && edge(dy, r.top - a.yc) && t0 <= t1;
}

// Chords that stay within 0.05 mm of their arcs, 5 degrees at most.
constexpr ArcSplit ink_chords{5, 0.05, 1e6};

// The points of a path, its arcs as ink_chords; false when an arc is too
// large to follow so.
bool polyline(const DrawnPath& path, std::vector<std::vector<Point>>& runs)
{
    for (const PathPiece& p : path.pieces) {
        if (p.kind == PathPiece::move || runs.empty())
            runs.emplace_back();
        if (p.kind != PathPiece::arc) {
            runs.back().push_back(p.to);
            continue;
        }
        const std::vector<double> angles = split_arc(p.a1, swept_end(p), p.radius, ink_chords);
        if (angles.empty())
            return false;
        for (double a : angles)
            runs.back().push_back(on_arc(p, a));
    }
    return true;
}

}  // namespace

bool inks(const DrawnPage& page, double left, double bottom, double right, double top)
{
    for (const DrawnPath& path : page.paths) {
        double reach = path.filled ? 0 : path.width / 2;
        Rect r{left - reach, bottom - reach, right + reach, top + reach};
        if (path.clip) {
            r = {std::max(r.left, path.clip->left), std::max(r.bottom, path.clip->bottom),
                 std::min(r.right, path.clip->right), std::min(r.top, path.clip->top)};
            if (r.left > r.right || r.bottom > r.top)
                continue;
        }
        std::vector<std::vector<Point>> runs;
        if (!polyline(path, runs))
            return true;
        if (path.filled) {
            // A filled area may hold the whole window.
            Extent e;
            for (const auto& run : runs)
                for (const Point& p : run)
                    e.add(p.xc, p.yc);
            if (!e.empty && e.left <= right && e.right >= left && e.bottom <= top && e.top >= bottom)
                return true;
            continue;
        }
        for (const auto& run : runs) {
            if (run.size() == 1 && segment_meets(run[0], run[0], r))
                return true;
            for (std::size_t i = 1; i < run.size(); ++i)
                if (segment_meets(run[i - 1], run[i], r))
                    return true;
        }
    }
    for (const DrawnText& t : page.texts) {
        double em = t.size / pdf_points_per_mm;
        double l = t.at.xc, rt = t.at.xc + text_width(t.text, t.font, t.size);
        double b = t.at.yc - 0.25 * em, tp = t.at.yc + 0.8 * em;
        if (l <= right && rt >= left && b <= top && tp >= bottom)
            return true;
    }
    return false;
}

namespace {

// What stays in sight of a grid sheet once the grid is joined: its left
// and top edges are cut away at its cut lines, and its neighbours to the
// right and below lie on it from their own cut lines. These parts tile the
// page, so ink that only a hidden strip of a sheet carries is printed by
// the neighbour on top, and the sheet need not be printed at all.
Rect part_in_sight(const Sheet& s, double cut)
{
    const SheetWindow w = window_of(s);
    const double right = w.left + w.width, top = w.bottom + w.height;
    return {s.column > 1 ? w.left + cut / 2 : w.left,
            s.row < s.rows ? w.bottom + sheet_overlap - cut / 2 : w.bottom,
            s.column < s.columns ? right - sheet_overlap + cut / 2 : right,
            s.row > 1 ? top - cut / 2 : top};
}

}  // namespace

int number_inked(std::vector<Sheet>& sheets, const Drawing& drawing)
{
    const double cut = cut_width(drawing);
    int n = 0;
    for (Sheet& s : sheets) {
        Rect r = part_in_sight(s, cut);
        bool inked = s.whole
                  || (s.page >= 1 && s.page <= static_cast<int>(drawing.pages.size())
                      && inks(drawing.pages[s.page - 1], r.left, r.bottom, r.right, r.top));
        s.number = inked ? ++n : 0;
    }
    return n;
}

double cut_width(const Drawing& drawing)
{
    for (const DrawnPage& p : drawing.pages)
        for (const DrawnPath& path : p.paths)
            if (path.ink == Ink::cut && !path.filled && path.width > 0)
                return path.width;
    return 0.3528;
}

namespace {

std::string trimmed(const std::string& s)
{
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Words broken into lines of at most `width` mm; "100 %" stays on one
// line, as a reader searches for it.
std::vector<std::string> wrap(const std::string& text, const std::string& font, double points, double width)
{
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end != std::string::npos && text.compare(end, 3, " % ") == 0)
            end += 2;
        std::string word = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
        if (!lines.back().empty() && text_width(joined, font, points) > width)
            lines.push_back(word);
        else
            lines.back() = joined;
    }
    return lines;
}

// One line of at most `width` mm: a longer one is cut and ends in "...".
std::string cut_to(const std::string& text, const std::string& font, double points, double width)
{
    if (text_width(text, font, points) <= width)
        return text;
    std::string s = text;
    while (!s.empty() && text_width(s + "...", font, points) > width)
        s.pop_back();
    return trimmed(s) + "...";
}

// Two bars that a ruler checks, 100 mm and 4 inches, with their ticks;
// the lower bar's lower left corner at (x, y). They reach 0.15 mm left of
// x, 117 mm right of it and 8 mm up.
void scale_bars(PdfContent& c, double x, double y)
{
    auto bar = [&](double at_y, double length, double step) {
        c.rect(x, at_y, length, 1);
        for (double at = 0; at <= length + 0.01; at += step) {
            double l = std::max(0.0, at - 0.15), r = std::min(length, at + 0.15);
            c.rect(x + l, at_y, r - l, 3);
        }
    };
    c.fill_gray(0);
    bar(y + 5, 100, 10);
    bar(y, 101.6, 25.4);
    c.fill();
    c.text("Helvetica", 8, x + 103, y + 5, "100 mm");
    c.text("Helvetica", 8, x + 104.6, y, "4 inches");
}

constexpr const char* at_true_size = "Print at 100 % (actual size), never fitted to the page.";

// The block of a sheet that holds a whole page: the words above the
// scale bars.
constexpr double words_width = 120;      // mm, as wide as the bars and their labels
constexpr double words_points = 7;
constexpr double words_leading = 3.1;    // mm from baseline to baseline
constexpr double bars_height = 8;        // mm

// The page's words: print at 100 %, the user's description and the
// page's notes, each note on lines of its own.
std::vector<std::string> page_words(const Drawing& d, int page)
{
    std::vector<std::string> lines =
        wrap("Print at 100 % (actual size), never fitted to the page, and check that both bars measure 100 mm and 4 "
             "inches: a sheet that does not print at 100 % (actual size) makes a part of the wrong size.",
             "Helvetica", words_points,
             words_width);
    const std::string description = trimmed(d.description);
    if (!description.empty())
        lines.push_back(cut_to(description, "Helvetica", words_points, words_width));
    if (page >= 1 && page <= static_cast<int>(d.pages.size()))
        for (const std::string& note : d.pages[page - 1].notes)
            for (const std::string& line : wrap(note, "Helvetica", words_points, words_width))
                lines.push_back(line);
    return lines;
}

double words_height(std::size_t lines) { return bars_height + 1.5 + lines * words_leading; }

// Where on a whole sheet the block of `height` mm stands clear of the
// drawing by 2 mm: the lowest such place, then the leftmost; none when
// the drawing leaves no room.
std::optional<Point> words_place(const DrawnPage& page, const Sheet& s, double height)
{
    const SheetWindow w = window_of(s);
    const double dx = w.left - w.sheet_left, dy = w.bottom - w.sheet_bottom, clear = 2, step = 2;
    for (double y = printable_bottom + 1; y + height <= printable_top - 1; y += step)
        for (double x = printable_left + 1; x + words_width <= printable_right - 1; x += step)
            if (!inks(page, x - clear + dx, y - clear + dy, x + words_width + clear + dx, y + height + clear + dy))
                return Point(x, y);
    return std::nullopt;
}

void draw_words(PdfContent& c, const Point& at, const std::vector<std::string>& lines)
{
    scale_bars(c, at.xc + 0.15, at.yc);
    double y = at.yc + words_height(lines.size()) - 2.2;
    for (const std::string& line : lines) {
        c.text("Helvetica", words_points, at.xc, y, line);
        y -= words_leading;
    }
}

using Grid = std::map<std::tuple<int, int, int>, int>;

int number_at(const Grid& grid, int page, int row, int column)
{
    auto it = grid.find({page, row, column});
    return it == grid.end() ? 0 : it->second;
}

struct Joins {
    bool left, top, right, below;
};

Joins joins_of(const Sheet& s, const Grid& grid)
{
    return {number_at(grid, s.page, s.row, s.column - 1) > 0, number_at(grid, s.page, s.row - 1, s.column) > 0,
            number_at(grid, s.page, s.row, s.column + 1) > 0, number_at(grid, s.page, s.row + 1, s.column) > 0};
}

}  // namespace

namespace {

// The sheets of a grid by page, row and column, and each one's neighbours
// above, below, left and right.
class SheetGrid {
public:
    explicit SheetGrid(const std::vector<Sheet>& sheets) : sheets_(sheets)
    {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (!sheets[i].whole)
                index_[{sheets[i].page, sheets[i].row, sheets[i].column}] = i;
    }
    std::vector<std::size_t> neighbours(std::size_t i) const
    {
        const Sheet& s = sheets_[i];
        std::vector<std::size_t> n;
        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            auto it = index_.find({s.page, s.row + dr, s.column + dc});
            if (it != index_.end())
                n.push_back(it->second);
        }
        return n;
    }

private:
    const std::vector<Sheet>& sheets_;
    std::map<std::tuple<int, int, int>, std::size_t> index_;
};

// The printed sheets that `first` joins, directly or through others.
std::vector<std::size_t> joined_to(std::size_t first, const SheetGrid& grid, const std::vector<bool>& printed)
{
    std::vector<bool> in(printed.size(), false);
    std::vector<std::size_t> joined = {first};
    in[first] = true;
    for (std::size_t k = 0; k < joined.size(); ++k)
        for (std::size_t n : grid.neighbours(joined[k]))
            if (printed[n] && !in[n]) {
                in[n] = true;
                joined.push_back(n);
            }
    return joined;
}

// The blank sheets on the shortest way from the joined sheets to another
// printed sheet of their page, breadth first; false when there is none.
bool way_to_another(const std::vector<std::size_t>& joined, const SheetGrid& grid, const std::vector<bool>& printed,
                    std::vector<std::size_t>& way)
{
    const std::size_t none = printed.size();
    std::vector<std::size_t> from(printed.size(), none);
    std::vector<bool> seen(printed.size(), false);
    for (std::size_t j : joined)
        seen[j] = true;
    std::vector<std::size_t> todo = joined;
    for (std::size_t k = 0; k < todo.size(); ++k)
        for (std::size_t n : grid.neighbours(todo[k])) {
            if (seen[n])
                continue;
            seen[n] = true;
            from[n] = todo[k];
            if (printed[n]) {
                way.clear();
                for (std::size_t at = from[n]; !printed[at]; at = from[at])
                    way.push_back(at);
                return true;
            }
            todo.push_back(n);
        }
    return false;
}

}  // namespace

int join_sheets_apart(std::vector<Sheet>& sheets)
{
    const SheetGrid grid(sheets);
    std::vector<bool> printed;
    for (const Sheet& s : sheets)
        printed.push_back(s.number > 0);
    for (std::size_t first = 0; first < sheets.size(); ++first) {
        if (sheets[first].whole || !printed[first])
            continue;
        // From the page's first printed sheet, print the way to each
        // printed sheet that stands apart, until all are joined.
        for (std::vector<std::size_t> way; way_to_another(joined_to(first, grid, printed), grid, printed, way);)
            for (std::size_t i : way)
                printed[i] = true;
        while (first + 1 < sheets.size() && sheets[first + 1].page == sheets[first].page)
            ++first;
    }
    int n = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i)
        sheets[i].number = printed[i] ? ++n : 0;
    return n;
}

std::vector<Sheet> printed_sheets(const Drawing& drawing, const std::vector<Extent>& extents)
{
    std::vector<Sheet> sheets = plan_sheets(extents);
    std::vector<bool> gridded(extents.size(), false);
    bool any = false;
    for (const Sheet& s : sheets)
        if (s.whole && s.page >= 1 && s.page <= static_cast<int>(drawing.pages.size())
            && !words_place(drawing.pages[s.page - 1], s, words_height(page_words(drawing, s.page).size()))) {
            gridded[s.page - 1] = true;
            any = true;
        }
    if (any)
        sheets = plan_sheets(extents, gridded);
    number_inked(sheets, drawing);
    if (join_sheets_apart(sheets) > most_sheets)
        return {};
    return sheets;
}

namespace {

// The joining marks. A sheet is cut along a solid line at its left and
// top edges, drawn just inside the printable area, and laid on the sheets
// to its left and above, its cut edge on their dashed line; the
// half-diamonds that the cut line and the dashed line halve meet there.
// The dashed line lies where the cut line's middle falls on that sheet.
void joining_marks(PdfContent& c, const Joins& j, double w)
{
    const double l = printable_left, r = printable_right, b = sheet_window_bottom, t = printable_top;
    const double cut_x = l + w / 2, cut_y = t - w / 2;
    const double lay_x = cut_x + sheet_window_width - sheet_overlap;
    const double lay_y = cut_y - (sheet_window_height - sheet_overlap);
    const double half = 3;
    c.stroke_gray(0);
    c.width(w);
    c.dash({});
    if (j.left) {
        c.move(cut_x, printable_bottom);
        c.line(cut_x, t);
    }
    if (j.top) {
        c.move(l, cut_y);
        c.line(r, cut_y);
    }
    if (j.left || j.top)
        c.stroke();
    if (j.right || j.below) {
        c.stroke_gray(0.35);
        c.dash({3, 2});
        if (j.right) {
            c.move(lay_x, b);
            c.line(lay_x, t);
        }
        if (j.below) {
            c.move(l, lay_y);
            c.line(r, lay_y);
        }
        c.stroke();
    }
    c.fill_gray(0);
    auto triangle = [&](double x, double y, double dx, double dy) {
        // Base on the line at (x, y), apex `half` away along (dx, dy).
        c.move(x - dy * half, y - dx * half);
        c.line(x + dx * half, y + dy * half);
        c.line(x + dy * half, y + dx * half);
        c.close();
    };
    for (double f : {0.25, 0.75}) {
        double y = b + f * sheet_window_height, x = l + f * sheet_window_width;
        if (j.left)
            triangle(cut_x, y, 1, 0);
        if (j.right)
            triangle(lay_x, y, -1, 0);
        if (j.top)
            triangle(x, cut_y, 0, -1);
        if (j.below)
            triangle(x, lay_y, 0, 1);
    }
    if (j.left || j.right || j.top || j.below)
        c.fill();
}

std::string sheet_shows(const Sheet& s)
{
    SheetWindow w = window_of(s);
    return "Sheet shows x " + general_figure(w.left, 10) + " to " + general_figure(w.left + w.width, 10) + " mm, y "
           + general_figure(w.bottom, 10) + " to " + general_figure(w.bottom + w.height, 10) + " mm of page "
           + std::to_string(s.page);
}

std::string how_to(const Joins& j)
{
    std::string text = at_true_size;
    if (j.left || j.top) {
        std::string edges = j.left && j.top ? "lines at the left and top edges" : j.left ? "line at the left edge"
                                                                                          : "line at the top edge";
        std::string onto = j.left && j.top ? "the sheet on the left and the sheet above"
                           : j.left        ? "the sheet on the left"
                                           : "the sheet above";
        text += " Cut along the solid " + edges + " and lay " + (j.left && j.top ? "each cut edge" : "the cut edge")
                + " on the dashed line of " + onto + ", the half-diamonds meeting.";
    }
    if (j.right || j.below) {
        std::string from = j.right && j.below ? "The sheets on the right and below" : j.right ? "The sheet on the right"
                                                                                             : "The sheet below";
        text += " " + from + (j.right && j.below ? " lie" : " lies") + " on this one, " + (j.right && j.below ? "their" : "its")
                + " cut edge on the dashed line.";
    }
    return text;
}

// The notes of a page on one line of `width` mm: as many whole notes, the
// first first, as it holds; the first alone cut when it is longer.
std::string notes_line(const DrawnPage& page, double points, double width)
{
    std::string text;
    for (const std::string& note : page.notes) {
        const std::string longer = text.empty() ? note : text + " " + note;
        if (!text.empty() && text_width(longer, "Helvetica", points) > width)
            break;
        text = longer;
    }
    return cut_to(text, "Helvetica", points, width);
}

void sheet_strip(PdfContent& c, const Sheet& s, int printed, const Grid& grid, const Drawing& d)
{
    const Joins j = joins_of(s, grid);
    scale_bars(c, 10, 20);
    c.text("Helvetica-Bold", 8.5, 10, 16.2,
           "page " + std::to_string(s.page) + ", row " + std::to_string(s.row) + " of " + std::to_string(s.rows)
               + ", column " + std::to_string(s.column) + " of " + std::to_string(s.columns) + "  (sheet "
               + std::to_string(s.number) + " of " + std::to_string(printed) + ")");
    // Under the label: the title, the user's description, the page's notes.
    const double left_width = 120;
    std::vector<std::string> lines = {cut_to(trimmed(d.title), "Helvetica", 7, left_width)};
    if (!trimmed(d.description).empty())
        lines.push_back(cut_to(trimmed(d.description), "Helvetica", 7, left_width));
    if (s.page >= 1 && s.page <= static_cast<int>(d.pages.size()) && !d.pages[s.page - 1].notes.empty())
        lines.push_back(notes_line(d.pages[s.page - 1], 7, left_width));
    double y = 13.1;
    for (const std::string& line : lines) {
        c.text("Helvetica", 7, 10, y, line);
        y -= 3;
    }
    std::vector<std::string> joins;
    auto name = [&](int row, int column, const char* where) {
        joins.push_back("sheet " + std::to_string(number_at(grid, s.page, row, column)) + " " + where);
    };
    if (j.top)
        name(s.row - 1, s.column, "above");
    if (j.below)
        name(s.row + 1, s.column, "below");
    if (j.left)
        name(s.row, s.column - 1, "on the left");
    if (j.right)
        name(s.row, s.column + 1, "on the right");
    std::string text = joins.empty() ? "joins no other sheet" : "joins ";
    for (std::size_t i = 0; i < joins.size(); ++i)
        text += (i ? ", " : "") + joins[i];
    // Beside the bars: how to print and join it, and what it joins.
    std::vector<std::string> right = wrap(how_to(j), "Helvetica", 6.5, 64);
    for (const std::string& line : wrap(text, "Helvetica", 6.5, 64))
        right.push_back(line);
    y = 28.8;
    for (const std::string& line : right) {
        c.text("Helvetica", 6.5, 134, y, line);
        y -= 2.7;
    }
}

// A page's form: its whole drawing, with room for every stroke's reach.
int page_form(PdfDocument& doc, const DrawnPage& page, const Extent& e)
{
    PdfContent c;
    c.draw(page);
    Extent box = e;
    if (box.empty)
        box.add(0, 0);
    return doc.add_form(c, box.left - 10, box.bottom - 10, box.right + 10, box.top + 10);
}

void map_page(PdfContent& c, const Drawing& drawing, const std::vector<Extent>& extents,
              const std::vector<Sheet>& sheets, const std::vector<int>& forms, int printed)
{
    const std::string title = trimmed(drawing.title);
    double width = 0, height = 0;
    for (const Extent& e : extents) {
        width = std::max(width, e.width());
        height = std::max(height, e.height());
    }
    c.comment("Assembly map");
    c.fill_gray(0);
    double y = printable_top - 8;
    c.text("Helvetica-Bold", 14, 10, y, cut_to(title.empty() ? "Template" : title, "Helvetica-Bold", 14, 186));
    const std::string description = trimmed(drawing.description);
    if (!description.empty()) {
        y -= 6;
        c.text("Helvetica", 10, 10, y, cut_to(description, "Helvetica", 10, 186));
    }
    y -= 7;
    std::string text = "Assembly map. The template is " + fixed_figure(width, 0) + " x " + fixed_figure(height, 0) + " mm ("
                       + fixed_figure(width / 25.4, 1) + " x " + fixed_figure(height / 25.4, 1) + " inches), on "
                       + std::to_string(printed) + (printed == 1 ? " sheet" : " sheets")
                       + " of A4 or Letter, to print at 100 % (actual size), never fitted to the page. Check "
                         "the scale bars of each sheet with a ruler: 100 mm and 4 inches. Sheet N is page N + 1 "
                         "of this file; the gray sheets carry none of the drawing and are not printed. Cut each "
                         "sheet along the solid lines at its left and top edges and lay each cut edge on the "
                         "dashed line of the sheet on the left and the sheet above, so that the half-diamonds "
                         "meet, then tape it.";
    // A page that fits a sheet has no grid to show.
    for (const Sheet& s : sheets)
        if (s.whole)
            text += " Page " + std::to_string(s.page) + " of the template fits one sheet: sheet "
                    + std::to_string(s.number) + ".";
    std::vector<std::string> lines = wrap(text, "Helvetica", 9, 186);
    // What the builder needs beside the lines, page by page.
    for (std::size_t p = 0; p < drawing.pages.size(); ++p) {
        std::string notes;
        for (const std::string& note : drawing.pages[p].notes)
            notes += (notes.empty() ? "" : " ") + note;
        if (notes.empty())
            continue;
        if (drawing.pages.size() > 1)
            notes = "Page " + std::to_string(p + 1) + ": " + notes;
        for (const std::string& line : wrap(notes, "Helvetica", 9, 186))
            lines.push_back(line);
    }
    for (const std::string& line : lines) {
        c.text("Helvetica", 9, 10, y, line);
        y -= 4.2;
    }
    std::vector<int> large;
    for (std::size_t p = 0; p < extents.size(); ++p)
        if (std::any_of(sheets.begin(), sheets.end(),
                        [&](const Sheet& s) { return s.page == static_cast<int>(p) + 1 && !s.whole; }))
            large.push_back(static_cast<int>(p) + 1);
    const double gap = 6, top = y - 2, bottom = sheet_window_bottom + 2;
    const double panel_h = (top - bottom - gap * (large.size() - 1)) / large.size();
    Grid grid;
    for (const Sheet& s : sheets)
        grid[{s.page, s.row, s.column}] = s.number;
    for (std::size_t k = 0; k < large.size(); ++k) {
        int page = large[k];
        double ptop = top - k * (panel_h + gap), pbottom = ptop - panel_h;
        if (large.size() > 1 || extents.size() > 1) {
            c.fill_gray(0);
            c.text("Helvetica-Bold", 9, 10, ptop - 3, "page " + std::to_string(page));
            ptop -= 5;
        }
        Rect g{1e300, 1e300, -1e300, -1e300};
        for (const Sheet& s : sheets)
            if (s.page == page) {
                SheetWindow w = window_of(s);
                g = {std::min(g.left, w.left), std::min(g.bottom, w.bottom), std::max(g.right, w.left + w.width),
                     std::max(g.top, w.bottom + w.height)};
            }
        double pw = printable_right - printable_left - 8, ph = ptop - pbottom;
        double s = std::min(pw / (g.right - g.left), ph / (g.top - g.bottom));
        double ox = printable_left + 4 + (pw - s * (g.right - g.left)) / 2 - s * g.left;
        double oy = pbottom + (ph - s * (g.top - g.bottom)) / 2 - s * g.bottom;
        auto cell = [&](const Sheet& sh) {
            SheetWindow w = window_of(sh);
            const double in = sheet_overlap / 2;
            return Rect{ox + s * (w.left + (sh.column > 1 ? in : 0)), oy + s * (w.bottom + (sh.row < sh.rows ? in : 0)),
                        ox + s * (w.left + w.width - (sh.column < sh.columns ? in : 0)),
                        oy + s * (w.bottom + w.height - (sh.row > 1 ? in : 0))};
        };
        c.fill_gray(0.85);
        for (const Sheet& sh : sheets)
            if (sh.page == page && sh.number == 0) {
                Rect r = cell(sh);
                c.rect(r.left, r.bottom, r.right - r.left, r.top - r.bottom);
            }
        c.fill();
        c.save();
        c.translate(ox, oy);
        c.scale(s);
        c.form(forms[page - 1]);
        c.restore();
        c.stroke_gray(0.4);
        c.width(0.25);
        c.dash({});
        for (const Sheet& sh : sheets)
            if (sh.page == page) {
                Rect r = cell(sh);
                c.rect(r.left, r.bottom, r.right - r.left, r.top - r.bottom);
            }
        c.stroke();
        for (const Sheet& sh : sheets)
            if (sh.page == page) {
                Rect r = cell(sh);
                double cw = r.right - r.left, chh = r.top - r.bottom;
                std::string label = sh.number ? std::to_string(sh.number) : "not printed";
                std::string font = sh.number ? "Helvetica-Bold" : "Helvetica";
                double pts = std::min(24.0, std::min(cw, chh) * 0.4 * pdf_points_per_mm);
                double tw = text_width(label, font, pts);
                if (tw > 0.9 * cw) {
                    pts *= 0.9 * cw / tw;
                    tw = 0.9 * cw;
                }
                c.fill_gray(sh.number ? 0 : 0.35);
                c.text(font, pts, r.left + (cw - tw) / 2, r.bottom + chh / 2 - 0.35 * pts / pdf_points_per_mm, label);
            }
    }
    scale_bars(c, 10, 20);
    c.fill_gray(0);
    c.text("Helvetica", 7, 134, 27.5, "Print at 100 % (actual size).");
    c.text("Helvetica", 7, 134, 24.3, "Each sheet's bars must measure");
    c.text("Helvetica", 7, 134, 21.1, "100 mm and 4 inches, as these do.");
}

}  // namespace

void write_sheets_pdf(std::ostream& os, const Drawing& drawing, const std::vector<Extent>& extents,
                      const std::vector<Sheet>& sheets, Paper paper, const std::string& template_name)
{
    PdfDocument doc;
    std::vector<int> forms;
    for (std::size_t i = 0; i < drawing.pages.size(); ++i)
        forms.push_back(page_form(doc, drawing.pages[i], i < extents.size() ? extents[i] : Extent()));
    const double w = cut_width(drawing);
    Grid grid;
    int printed = 0;
    for (const Sheet& s : sheets) {
        grid[{s.page, s.row, s.column}] = s.number;
        printed += s.number > 0;
    }
    const double pw = paper_width(paper), ph = paper_height(paper);
    if (std::any_of(sheets.begin(), sheets.end(), [](const Sheet& s) { return !s.whole; })) {
        PdfContent c;
        map_page(c, drawing, extents, sheets, forms, printed);
        doc.add_page(c, pw, ph);
    }
    for (const Sheet& s : sheets) {
        if (s.number == 0 || s.page < 1 || s.page > static_cast<int>(forms.size()))
            continue;
        PdfContent c;
        c.comment(sheet_shows(s));
        SheetWindow win = window_of(s);
        c.save();
        c.clip_rect(win.sheet_left, win.sheet_bottom, win.width, win.height);
        c.translate(win.sheet_left - win.left, win.sheet_bottom - win.bottom);
        c.form(forms[s.page - 1]);
        c.restore();
        if (!s.whole) {
            joining_marks(c, joins_of(s, grid), w);
            sheet_strip(c, s, printed, grid, drawing);
        } else {
            // printed_sheets found room for them; planned otherwise, the
            // page may have none, and the words go where the bars always
            // stood.
            std::vector<std::string> lines = page_words(drawing, s.page);
            std::optional<Point> at = words_place(drawing.pages[s.page - 1], s, words_height(lines.size()));
            draw_words(c, at ? *at : Point(printable_left + 1, printable_bottom + 1), lines);
        }
        doc.add_page(c, pw, ph);
    }
    doc.write(os, template_name.empty() ? "" : pdf_marker(template_name));
}

void write_page_pdf(std::ostream& os, const DrawnPage& page, Paper paper)
{
    PdfDocument doc;
    PdfContent c;
    c.draw(page);
    doc.add_page(c, paper_width(paper), paper_height(paper));
    doc.write(os);
}
