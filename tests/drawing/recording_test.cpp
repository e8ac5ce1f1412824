// What each template writer records against what its file holds: the
// file is read back by a small reader of the PostScript the templates use
// (translate, gsave and grestore, paths of moveto, lineto, arc and arcn,
// setdash, stroke, showpage), and every stroke it finds must be recorded
// in the same place, with the ink that its dash and its place give: solid
// is cut, dashed is fold, and dashes laid on a cut edge are a mark.
#include "support/sample_templates.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double file_mm = 2.834646;  // the files' /mm procedure, points

// A straight stroke or an arc of the page, mm.
struct Stroke {
    bool arc = false;
    Point a, b;                         // line ends, or the arc's centre in a
    double radius = 0, a1 = 0, a2 = 0;  // arc
    bool counterclockwise = true;
    bool dashed = false;
    Ink ink = Ink::cut;
};

std::vector<std::vector<Stroke>> strokes_in_file(const std::string& text)
{
    std::vector<std::vector<Stroke>> pages(1);
    struct State {
        Point origin;
        bool dashed = false;
    } state;
    std::vector<State> saved;
    std::vector<double> stack;  // points
    std::vector<Stroke> path;
    Point current, start;
    auto pop = [&] {
        double v = stack.back();
        stack.pop_back();
        return v;
    };
    auto pop_point = [&] {
        double y = pop(), x = pop();
        return state.origin + Point(x / file_mm, y / file_mm);
    };
    for (const std::string& line : lines_of(text)) {
        if (line.empty() || line[0] == '%' || line[0] == '(' || line.find(" def") != std::string::npos)
            continue;
        if (line.find("setdash") != std::string::npos) {
            state.dashed = line.rfind("[]", 0) != 0;
            continue;
        }
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            char* end = nullptr;
            double v = std::strtod(w.c_str(), &end);
            if (*end == '\0') {
                stack.push_back(v);
            } else if (w == "mm") {
                stack.back() *= file_mm;
            } else if (w == "translate") {
                state.origin = pop_point();
            } else if (w == "gsave") {
                saved.push_back(state);
            } else if (w == "grestore") {
                state = saved.back();
                saved.pop_back();
            } else if (w == "newpath") {
                path.clear();
            } else if (w == "moveto") {
                current = start = pop_point();
            } else if (w == "lineto") {
                Point to = pop_point();
                path.push_back({false, current, to});
                current = to;
            } else if (w == "closepath") {
                path.push_back({false, current, start});
                current = start;
            } else if (w == "arc" || w == "arcn") {
                Stroke s;
                s.arc = true;
                s.a2 = pop();
                s.a1 = pop();
                s.radius = pop() / file_mm;
                s.a = pop_point();
                s.counterclockwise = w == "arc";
                const double deg = std::acos(-1.0) / 180;
                Point first = s.a + Point(s.radius * std::cos(s.a1 * deg), s.radius * std::sin(s.a1 * deg));
                if (!path.empty())
                    path.push_back({false, current, first});
                else
                    start = first;
                path.push_back(s);
                current = s.a + Point(s.radius * std::cos(s.a2 * deg), s.radius * std::sin(s.a2 * deg));
            } else if (w == "stroke") {
                for (Stroke& s : path) {
                    s.dashed = state.dashed;
                    pages.back().push_back(s);
                }
                path.clear();
            } else if (w == "showpage") {
                pages.emplace_back();
            } else if (w == "setlinewidth" || w == "scalefont") {
                pop();
            } else if (w == "scale") {
                pop();
                pop();
            }
        }
    }
    pages.pop_back();
    return pages;
}

bool same_place(const Point& p, const Point& q) { return std::hypot(p.xc - q.xc, p.yc - q.yc) < 1e-3; }

bool same_line(const Stroke& s, const Stroke& t)
{
    return !s.arc && !t.arc
        && ((same_place(s.a, t.a) && same_place(s.b, t.b)) || (same_place(s.a, t.b) && same_place(s.b, t.a)));
}

// The recorded strokes of one page, each line piece on its own.
std::vector<Stroke> strokes_recorded(const DrawnPage& page)
{
    std::vector<Stroke> out;
    for (const DrawnPath& p : page.paths) {
        Point current;
        for (const PathPiece& piece : p.pieces) {
            Stroke s;
            s.dashed = !p.dash.empty();
            s.ink = p.ink;
            if (piece.kind == PathPiece::move) {
                current = piece.to;
                continue;
            }
            if (piece.kind == PathPiece::line) {
                s.a = current;
                s.b = piece.to;
                current = piece.to;
            } else {
                const double deg = std::acos(-1.0) / 180;
                Point first = piece.centre
                              + Point(piece.radius * std::cos(piece.a1 * deg), piece.radius * std::sin(piece.a1 * deg));
                if (&piece != &p.pieces.front()) {
                    Stroke join = s;
                    join.a = current;
                    join.b = first;
                    out.push_back(join);
                }
                s.arc = true;
                s.a = piece.centre;
                s.radius = piece.radius;
                s.a1 = piece.a1;
                s.a2 = piece.a2;
                s.counterclockwise = piece.counterclockwise;
                current = piece.centre
                          + Point(piece.radius * std::cos(piece.a2 * deg), piece.radius * std::sin(piece.a2 * deg));
            }
            out.push_back(s);
        }
    }
    return out;
}

void expect_recorded_as_drawn(const Written& w)
{
    std::vector<std::vector<Stroke>> file = strokes_in_file(w.text);
    ASSERT_EQ(w.drawn.pages.size(), file.size());
    for (std::size_t p = 0; p < file.size(); ++p) {
        std::vector<Stroke> recorded = strokes_recorded(w.drawn.pages[p]);
        ASSERT_EQ(recorded.size(), file[p].size()) << "page " << p + 1;
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const Stroke& f = file[p][i];
            const Stroke& r = recorded[i];
            SCOPED_TRACE("page " + std::to_string(p + 1) + " stroke " + std::to_string(i));
            EXPECT_EQ(r.arc, f.arc);
            EXPECT_TRUE(same_place(r.a, f.a));
            if (f.arc) {
                EXPECT_NEAR(r.radius, f.radius, 1e-9);
                EXPECT_EQ(r.a1, f.a1);
                EXPECT_EQ(r.a2, f.a2);
                EXPECT_EQ(r.counterclockwise, f.counterclockwise);
            } else {
                EXPECT_TRUE(same_place(r.b, f.b));
            }
            EXPECT_EQ(r.dashed, f.dashed);
            bool on_cut = false;
            for (const Stroke& g : file[p])
                on_cut = on_cut || (!g.dashed && same_line(g, f));
            Ink ink = !f.dashed ? Ink::cut : on_cut ? Ink::mark : Ink::fold;
            EXPECT_EQ(r.ink, ink);
        }
    }
}

}  // namespace

TEST(Recording, EveryWritersStrokesLandOnTheFilesNumbersWithTheirInk)
{
    struct Case {
        const char* name;
        Written w;
        std::size_t strokes;  // on the first page
    } cases[] = {
        {"one-page horn", written(optimum_wr90_horn(15)), 12 + 5},
        {"two-page horn", written(optimum_wr90_horn(20)), 4},
        {"cone", written(worked_cone()), 4},
        // in points, beside the translation in mm
        {"dish", written(sample_dish(600, 250)), 851 + 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        expect_recorded_as_drawn(k.w);
        EXPECT_EQ(strokes_recorded(k.w.drawn.pages.at(0)).size(), k.strokes);
    }
}

namespace {

// A point as a stream with that format writes it, read back: the file
// holds the rounded corners.
Point as_written(const std::ostream& os, const Point& p)
{
    auto back = [&](double v) {
        std::ostringstream s;
        s.copyfmt(os);
        s << v;
        return std::strtod(s.str().c_str(), nullptr);
    };
    return Point(back(p.xc), back(p.yc));
}

}  // namespace

// The flap is soldered to the first wall's free edge: its three outer
// edges are cut with the outline, its root on the last wall is folded.
TEST(Recording, TheSolderFlapIsCutRoundAndFoldedAtItsRoot)
{
    Horn h = optimum_wr90_horn(15);
    Written w = written(h);
    Point offset;
    ASSERT_EQ(h.template_layout(offset), 1);
    std::ostringstream four_digits;  // as the horn's file writes its corners
    four_digits.precision(4);
    auto edge = [&](const Point& a, const Point& b) {
        Stroke s;
        s.a = as_written(four_digits, offset) + as_written(four_digits, a);
        s.b = as_written(four_digits, offset) + as_written(four_digits, b);
        return s;
    };
    std::vector<Stroke> file = strokes_in_file(w.text).at(0);
    std::vector<Stroke> recorded = strokes_recorded(w.drawn.pages.at(0));
    auto inks_of = [&](const Stroke& e) {
        std::vector<Ink> inks;
        for (const Stroke& r : recorded)
            if (same_line(r, e))
                inks.push_back(r.ink);
        bool solid = false, dashed = false;
        for (const Stroke& f : file)
            if (same_line(f, e))
                (f.dashed ? dashed : solid) = true;
        EXPECT_NE(solid, dashed) << "drawn both solid and dashed in the file";
        return inks;
    };
    const Stroke flap[] = {edge(h.outer[4], h.outer[5]), edge(h.outer[5], h.inner[5]), edge(h.inner[5], h.inner[4])};
    for (const Stroke& e : flap)
        EXPECT_EQ(inks_of(e), std::vector<Ink>{Ink::cut});
    EXPECT_EQ(inks_of(edge(h.inner[4], h.outer[4])), std::vector<Ink>{Ink::fold});
}
