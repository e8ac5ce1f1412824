/*
 * Writes a drawn page as SVG or DXF for cutting machines, and can lay the pages of a drawing side
 * by side on one page. Both writers first have pieces_of break the stroked paths into single lines
 * and arcs and drop repeats, so that a machine does not run along the same line twice. They then
 * join what meets end to end: write_svg while it goes through the pieces, write_dxf through
 * line_runs, which chains straight lines only. Page coordinates are millimetres with y up; DXF
 * takes them as they are, while for SVG each y is negated and each arc direction turned round. Cut
 * lines come first, then folds, marks and text, an order that starts in pieces_of.
 */
#include "print/cutter_files.h"

#include "drawing/arc.h"
#include "print/file_marks.h"
#include "print/number_text.h"
#include "print/pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A straight line or a counterclockwise arc, in page mm.
struct Piece {
    Ink ink;
    // Tells which fields count: a and b for a line, the centre, radius and angles for an arc. The
    // others keep their defaults.
    bool arc = false;
    bool dashed = false;   // a mark drawn dashed
    Point a, b;            // line ends
    Point centre;          // arc
    double radius = 0, from = 0, to = 0;  // degrees, from < to
};

using Key = std::tuple<long long, long long, long long, long long>;

// Thousandths of a millimetre as a whole number, so that ends that differ only by rounding noise
// compare equal: 12.0000001 and 12 both give 12000.
long long grid(double v) { return std::llround(v * 1000); }

Key line_key(const Point& a, const Point& b)
{
    // The smaller of the two directions stands for both, so a line drawn back over itself has the
    // same key. From 0,0 to 1,0 and from 1,0 to 0,0 both give (0, 0, 1000, 0).
    Key k1{grid(a.xc), grid(a.yc), grid(b.xc), grid(b.yc)}, k2{grid(b.xc), grid(b.yc), grid(a.xc), grid(a.yc)};
    return std::min(k1, k2);
}

// The page's stroked lines, cut ones first, each once.
std::vector<Piece> pieces_of(const DrawnPage& page)
{
    std::vector<Piece> out;
    // Shared by the passes for all inks. As cut comes first, a line drawn both as cut and as mark
    // is kept as cut; a set for each ink would let it through twice.
    std::set<Key> lines;
    std::set<std::tuple<long long, long long, long long, long long, long long>> arcs;
    for (Ink ink : {Ink::cut, Ink::fold, Ink::mark})
        for (const DrawnPath& path : page.paths) {
            if (path.ink != ink || path.filled)
                continue;
            // The pen position starts afresh with each path, and `have` stays false until a piece
            // sets it. A path that opens with a line piece therefore only takes its end as the
            // starting point.
            Point current;
            bool have = false;
            // Adds a line unless it is already there or both ends fall on the same grid point,
            // which is what the comparison with the key of `to` to itself detects.
            auto line = [&](const Point& to) {
                if (have && line_key(current, to) != line_key(to, to)
                    && lines.insert(line_key(current, to)).second) {
                    Piece p;
                    p.ink = ink;
                    p.dashed = !path.dash.empty();
                    p.a = current;
                    p.b = to;
                    out.push_back(p);
                }
                // The position moves on even when the line was dropped; otherwise the next one
                // would start from the wrong point.
                current = to;
                have = true;
            };
            for (const PathPiece& pp : path.pieces) {
                if (pp.kind == PathPiece::move) {
                    current = pp.to;
                    have = true;
                } else if (pp.kind == PathPiece::line) {
                    line(pp.to);
                } else {
                    double a1 = pp.a1, a2 = swept_end(pp);
                    Point start = on_arc(pp, a1);
                    // As in PostScript, an arc is joined to the current point by a straight line.
                    // Where the arc starts at that point the line has no length and `line` drops
                    // it.
                    if (have)
                        line(start);
                    Piece p;
                    p.ink = ink;
                    p.dashed = !path.dash.empty();
                    p.arc = true;
                    p.centre = pp.centre;
                    p.radius = pp.radius;
                    // Putting the angles in rising order makes an arc drawn clockwise the same
                    // entry as its counterclockwise twin: 90 down to 0 and 0 up to 90 both become
                    // 0 to 90.
                    p.from = std::min(a1, a2);
                    p.to = std::max(a1, a2);
                    if (arcs.insert({grid(p.centre.xc), grid(p.centre.yc), grid(p.radius), grid(p.from), grid(p.to)})
                            .second)
                        out.push_back(p);
                    // Uses a2 and not p.to: a clockwise arc ends at its smaller angle.
                    current = on_arc(pp, a2);
                    have = true;
                }
            }
        }
    return out;
}

// Makes text fit for SVG content. The four markup characters become entities, control characters,
// most of which XML forbids, become spaces, and higher bytes become numeric references, so byte
// 233 gives "&#233;". The output is plain ASCII whatever the encoding of the reader.
std::string xml(const std::string& s)
{
    std::string o;
    for (unsigned char c : s) {
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else if (c == '"')
            o += "&quot;";
        else if (c < 32)
            o += ' ';
        else if (c > 126) {
            // Latin-1, as the PostScript fonts show a byte.
            o += "&#" + std::to_string(c) + ";";
        } else
            o += static_cast<char>(c);
    }
    return o;
}

const char* ink_name(Ink ink) { return ink == Ink::cut ? "cut" : ink == Ink::fold ? "fold" : "mark"; }

}  // namespace

namespace {

// Values outside 0 to 1 are clamped first, so the result always has two hex digits: 0.5 gives 128,
// and 2 gives 255.
int byte(double v) { return static_cast<int>(std::lround(std::min(1.0, std::max(0.0, v)) * 255)); }

// The colour where there is one, else the gray.
std::string colour_of(double gray, const Colour& c)
{
    char buf[16];
    // Black counts as no colour set, which leaves the choice to the gray: gray 0.5 gives #808080,
    // and gray 0 is black all the same.
    if (c.r == 0 && c.g == 0 && c.b == 0)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(gray), byte(gray), byte(gray));
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string dasharray(const std::vector<double>& dash)
{
    std::string s;
    for (std::size_t i = 0; i < dash.size(); ++i)
        s += (i ? " " : "") + number_text(dash[i]);
    return s;
}

// A mark as drawn, its arcs as quarter turns at most; a clip is defined
// once, by the number of its first use.
void svg_path(std::ostream& os, const DrawnPath& p, std::vector<PageRect>& clips)
{
    // Clips are numbered from 1 so that 0 can mean that the path has none.
    std::size_t clip = 0;
    if (p.clip) {
        auto same = [&](const PageRect& r) {
            return r.left == p.clip->left && r.bottom == p.clip->bottom && r.right == p.clip->right
                && r.top == p.clip->top;
        };
        // When no earlier clip matches, find_if returns the end and the number comes out one past
        // the size. That both marks the clip as new and is the number it gets once stored.
        clip = static_cast<std::size_t>(std::find_if(clips.begin(), clips.end(), same) - clips.begin()) + 1;
        if (clip > clips.size()) {
            clips.push_back(*p.clip);
            // The rectangle hangs from its upper edge because y is negated: bottom 10 and top 30
            // give y = -30 and height 20.
            os << "<clipPath id=\"clip" << clip << "\"><rect x=\"" << number_text(p.clip->left) << "\" y=\""
               << number_text(-p.clip->top) << "\" width=\"" << number_text(p.clip->right - p.clip->left) << "\" height=\""
               << number_text(p.clip->top - p.clip->bottom) << "\"/></clipPath>\n";
        }
    }
    os << "<path d=\"";
    // SVG path data has to begin with a move, so the first point is written as M even if its piece
    // is a line or an arc.
    bool current = false;
    for (const PathPiece& pp : p.pieces) {
        if (pp.kind != PathPiece::arc) {
            os << (pp.kind == PathPiece::move || !current ? "M" : " L") << number_text(pp.to.xc) << " " << number_text(-pp.to.yc);
            current = true;
            continue;
        }
        const double a1 = pp.a1, a2 = swept_end(pp);
        Point s = on_arc(pp, a1);
        os << (current ? " L" : "M") << number_text(s.xc) << " " << number_text(-s.yc);
        current = true;
        // The first angle is the start point just written, so the loop begins at 1. Splitting is
        // needed because an SVG arc whose ends coincide draws nothing, which would lose a full
        // circle; with quarter turns the large-arc flag can also stay 0.
        const std::vector<double> angles = split_arc(a1, a2, pp.radius, quarter_turns);
        for (std::size_t i = 1; i < angles.size(); ++i) {
            Point q = on_arc(pp, angles[i]);
            os << " A" << number_text(pp.radius) << " " << number_text(pp.radius) << " 0 0 " << (a2 > a1 ? 0 : 1) << " " << number_text(q.xc)
               << " " << number_text(-q.yc);
        }
    }
    os << "\"";
    if (p.filled)
        os << " fill=\"" << colour_of(p.gray, p.colour) << "\" stroke=\"none\"";
    else
        os << " stroke=\"" << colour_of(p.gray, p.colour) << "\" stroke-width=\"" << number_text(p.width) << "\""
           << (p.dash.empty() ? "" : " stroke-dasharray=\"" + dasharray(p.dash) + "\"")
           << (p.round ? " stroke-linecap=\"round\" stroke-linejoin=\"round\"" : "");
    if (clip)
        os << " clip-path=\"url(#clip" << clip << ")\"";
    os << "/>\n";
}

}  // namespace

namespace {

Point moved(const Point& p, double dx, double dy) { return Point(p.xc + dx, p.yc + dy); }

void move_page(DrawnPage& page, double dx, double dy)
{
    for (DrawnPath& path : page.paths) {
        for (PathPiece& pp : path.pieces) {
            // Both points are moved without asking for the kind of piece; the one that a kind does
            // not use is harmless. Radius and angles do not change under a shift.
            pp.to = moved(pp.to, dx, dy);
            pp.centre = moved(pp.centre, dx, dy);
        }
        // The clip has to move along, or the shifted mark would be cut off at its old place.
        if (path.clip)
            *path.clip = PageRect{path.clip->left + dx, path.clip->bottom + dy, path.clip->right + dx,
                                  path.clip->top + dy};
    }
    for (DrawnText& t : page.texts)
        t.at = moved(t.at, dx, dy);
}

// Below the part's ink, clear of it by more than the label's own height.
constexpr double label_points = 12;
constexpr double label_drop = 8;  // mm from the ink to the label's baseline

}  // namespace

// Sets the pages in a row on a common lower edge with part_gap between them, each labelled with
// its number below. The pages are copied, so the drawing itself stays as it was.
DrawnPage side_by_side(const Drawing& drawing, const std::vector<Extent>& extents)
{
    // A single page needs neither a shift nor a label and is returned as it stands.
    if (drawing.pages.size() == 1)
        return drawing.pages.front();
    DrawnPage all;
    double next_left = 0, bottom = 0;
    bool first = true;
    for (std::size_t i = 0; i < drawing.pages.size(); ++i) {
        Extent e = i < extents.size() ? extents[i] : Extent();
        if (e.empty)
            e.add(0, 0);
        // The first page keeps its place, with both shifts 0, and sets the lower edge for the
        // rest.
        if (first) {
            next_left = e.left;
            bottom = e.bottom;
            first = false;
        }
        DrawnPage part = drawing.pages[i];
        // If page 1 ends at 110 and page 2 starts at 20, page 2 moves right by 90 plus the gap.
        double dx = next_left - e.left, dy = bottom - e.bottom;
        move_page(part, dx, dy);
        DrawnText label;
        label.at = Point(e.left + dx, bottom - label_drop);
        label.text = "page " + std::to_string(i + 1);
        label.font = "Helvetica";
        label.size = label_points;
        part.texts.push_back(label);
        all.paths.insert(all.paths.end(), part.paths.begin(), part.paths.end());
        all.texts.insert(all.texts.end(), part.texts.begin(), part.texts.end());
        // Uses the shifted right edge; e.right alone is still in the page's own coordinates.
        next_left = e.right + dx + part_gap;
    }
    return all;
}

void write_svg(std::ostream& os, const DrawnPage& page, const Extent& extent, double margin,
               const std::string& template_name)
{
    Extent e = extent;
    // Without ink the drawing shrinks to the origin, and the margin alone gives the size.
    if (e.empty)
        e.add(0, 0);
    // The sides are rounded outward to whole millimetres before the margin is added: 1.2 to 98.7
    // with a margin of 5 gives -4 to 104.
    double left = std::floor(e.left) - margin, right = std::ceil(e.right) + margin;
    double bottom = std::floor(e.bottom) - margin, top = std::ceil(e.top) + margin;
    std::vector<Piece> pieces = pieces_of(page);
    // The viewBox has the same numbers as the size in mm, which makes one user unit one millimetre
    // and so keeps the drawing at true size. Its upper edge is -top because y is negated
    // throughout.
    os << svg_file_start << (template_name.empty() ? "" : svg_marker(template_name))
       << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << number_text(right - left) << "mm\" height=\""
       << number_text(top - bottom) << "mm\" viewBox=\"" << number_text(left) << " " << number_text(-top) << " " << number_text(right - left) << " "
       << number_text(top - bottom) << "\">\n";
    for (Ink ink : {Ink::cut, Ink::fold}) {
        // Width and dash hold for the whole group and come from the first stroked path of this
        // ink.
        double width = 0.3528;
        std::vector<double> dash;
        bool any = false;
        for (const DrawnPath& p : page.paths)
            if (p.ink == ink && !p.filled) {
                width = p.width;
                dash = p.dash;
                any = true;
                break;
            }
        if (!any)
            continue;
        // PostScript's mitre limit, not SVG's 4: sharp corners as the
        // template has them. Laser software sorts its operations by
        // colour: cut red, fold (score) blue, as they are commonly set up.
        os << "<g id=\"" << ink_name(ink) << "\" fill=\"none\" stroke=\"" << (ink == Ink::cut ? "#ff0000" : "#0000ff")
           << "\" stroke-width=\"" << number_text(width)
           << "\" stroke-miterlimit=\"10\"";
        if (ink == Ink::fold) {
            // A fold without a dash of its own still gets one, 10 points on and 10 off, to set it
            // apart from a cut. The dash of a cut path is not written.
            if (dash.empty())
                dash = {3.5278, 3.5278};
            os << " stroke-dasharray=\"";
            for (std::size_t i = 0; i < dash.size(); ++i)
                os << (i ? " " : "") << number_text(dash[i]);
            os << "\"";
        }
        os << ">\n";
        // Pieces that follow on from each other are one path, so that
        // their corners are joined (mitred) as the template's are; a path
        // that comes back to its start is closed.
        bool open = false;
        Point start, end;
        // Ends the path element if one is open, with Z when it has come back to its start. Z gives
        // that corner a mitred join, where two loose ends would leave a notch.
        auto close = [&]() {
            if (open)
                os << (std::hypot(end.xc - start.xc, end.yc - start.yc) < 1e-6 ? " Z" : "") << "\"/>\n";
            open = false;
        };
        // Keeps the current path when the next piece starts where it ended, else closes it and
        // begins another. The close comes first because it compares against the old start.
        auto go_on = [&](const Point& from) {
            if (open && std::hypot(from.xc - end.xc, from.yc - end.yc) < 1e-6)
                return;
            close();
            os << "<path d=\"M" << number_text(from.xc) << " " << number_text(-from.yc);
            start = from;
            open = true;
        };
        for (const Piece& p : pieces) {
            if (p.ink != ink)
                continue;
            if (!p.arc) {
                go_on(p.a);
                os << " L" << number_text(p.b.xc) << " " << number_text(-p.b.yc);
                end = p.b;
                continue;
            }
            // The page's counterclockwise is clockwise with y down.
            auto at = [&](double a) { return on_circle(p.centre, p.radius, a); };
            // Drawn the way round that goes on from the path before it.
            bool back = open && std::hypot(at(p.to).xc - end.xc, at(p.to).yc - end.yc) < 1e-6;
            // An arc whose far end touches the path is walked backwards. If the path stands at the
            // 90 degree end of an arc from 0 to 90, the arc is drawn from 90 to 0 with the sweep
            // flag 1, and the outline stays in one piece.
            const std::vector<double> angles =
                back ? split_arc(p.to, p.from, p.radius, quarter_turns) : split_arc(p.from, p.to, p.radius, quarter_turns);
            // front() on an empty list would be undefined, so an arc without angles is skipped
            // before it is used.
            if (angles.empty())
                continue;
            go_on(at(angles.front()));
            for (std::size_t i = 1; i < angles.size(); ++i) {
                Point q = at(angles[i]);
                os << " A" << number_text(p.radius) << " " << number_text(p.radius) << " 0 0 " << (back ? 1 : 0) << " " << number_text(q.xc)
                   << " " << number_text(-q.yc);
            }
            end = at(back ? p.from : p.to);
        }
        // The last path is still open when the pieces run out and has to be ended before the group
        // is.
        close();
        os << "</g>\n";
    }
    // A mark that only retraces cut or fold lines (a dashed line on a cut
    // edge) is left out: each line once.
    std::set<Key> cut_or_fold;
    for (const Piece& p : pieces)
        if (!p.arc && p.ink != Ink::mark)
            cut_or_fold.insert(line_key(p.a, p.b));
    // True when each line of the path is already in the cut and fold set. A path with an arc, a
    // filled one or one that has only moves gives false and is kept.
    auto retraces = [&](const DrawnPath& path) {
        Point at;
        bool any = false;
        for (const PathPiece& pp : path.pieces) {
            if (pp.kind == PathPiece::arc)
                return false;
            if (pp.kind == PathPiece::line) {
                if (!cut_or_fold.count(line_key(at, pp.to)))
                    return false;
                any = true;
            }
            at = pp.to;
        }
        return any && !path.filled;
    };
    // Pointers are enough here, as the page is not changed while they are in use.
    std::vector<const DrawnPath*> marks;
    for (const DrawnPath& p : page.paths)
        if (p.ink == Ink::mark && !retraces(p))
            marks.push_back(&p);
    if (!marks.empty()) {
        // One list for all the marks, so that a clip shared by several is defined once and keeps
        // its number.
        std::vector<PageRect> clips;
        os << "<g id=\"mark\" fill=\"none\" stroke-miterlimit=\"10\">\n";
        for (const DrawnPath* p : marks)
            svg_path(os, *p, clips);
        os << "</g>\n";
    }
    if (!page.texts.empty()) {
        os << "<g id=\"text\" fill=\"#000\">\n";
        for (const DrawnText& t : page.texts) {
            os << "<text x=\"" << number_text(t.at.xc) << "\" y=\"" << number_text(-t.at.yc)
               << "\" font-family=\"Helvetica, Arial, sans-serif\""
               << (t.font == "Helvetica-Bold" ? " font-weight=\"bold\"" : "") << " font-size=\""
               << number_text(t.size * 25.4 / 72) << "\"";
            // Black text takes its fill from the group, so only other colours are written on the
            // element.
            if (!(t.colour.r == 0 && t.colour.g == 0 && t.colour.b == 0))
                os << " fill=\"" << colour_of(0, t.colour) << "\"";
            // Counterclockwise on the page is clockwise with y down.
            if (t.angle != 0)
                os << " transform=\"rotate(" << number_text(-t.angle) << " " << number_text(t.at.xc) << " " << number_text(-t.at.yc) << ")\"";
            os << ">" << xml(t.text) << "</text>\n";
        }
        os << "</g>\n";
    }
    os << "</svg>\n";
}

namespace {

// DXF consists of such pairs, a code on one line and its value on the next. Whole numbers such as
// flags and counts are passed as text: an int would pick the overload for double and go through
// number_text.
void group(std::ostream& os, int code, const std::string& value) { os << code << "\n" << value << "\n"; }
void group(std::ostream& os, int code, double value) { os << code << "\n" << number_text(value) << "\n"; }

// A layer in an ACI colour: 1 red, 5 blue, 7 black (white on a dark
// screen), the colours by which cutting software sorts its operations.
void layer(std::ostream& os, const char* name, const char* colour, const char* linetype)
{
    // The linetype has to be a name from the LTYPE table, which write_dxf therefore writes first.
    group(os, 0, "LAYER");
    group(os, 2, name);
    group(os, 70, "0");
    group(os, 62, colour);
    group(os, 6, linetype);
}

// The lines of one ink that meet end to end, as runs of points, so that
// CAM software reads an outline as one contour; a closed run comes back
// to its first point (which it does not repeat). Arcs stand alone. Each
// run starts at the first of its lines in `pieces`, where `first` says so.
struct Run {
    std::vector<Point> points;
    bool closed = false;
};

std::vector<Run> line_runs(const std::vector<Piece>& pieces, std::vector<int>& first)
{
    using End = std::tuple<int, long long, long long>;
    // The ink is part of the key, so a fold that meets a cut at a corner is never chained to it.
    auto end_of = [](Ink ink, const Point& p) { return End{static_cast<int>(ink), grid(p.xc), grid(p.yc)}; };
    // Each line is entered under both its ends and can thus be found whichever way round it was
    // drawn.
    std::multimap<End, std::size_t> ends;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i].arc) {
            ends.insert({end_of(pieces[i].ink, pieces[i].a), i});
            ends.insert({end_of(pieces[i].ink, pieces[i].b), i});
        }
    std::vector<bool> used(pieces.size(), false);
    // The far end of an unused line of `ink` that starts or ends at `at`.
    auto next = [&](Ink ink, const Point& at, Point& far) {
        auto range = ends.equal_range(end_of(ink, at));
        for (auto it = range.first; it != range.second; ++it)
            if (!used[it->second]) {
                const Piece& q = pieces[it->second];
                // Marked at once, so a line goes into one run only and the loops below come to an
                // end.
                used[it->second] = true;
                far = end_of(ink, q.a) == end_of(ink, at) ? q.b : q.a;
                return true;
            }
        return false;
    };
    std::vector<Run> runs;
    // Arcs, and lines taken up by an earlier run, keep -1.
    first.assign(pieces.size(), -1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].arc || used[i])
            continue;
        used[i] = true;
        const Ink ink = pieces[i].ink;
        std::deque<Point> run = {pieces[i].a, pieces[i].b};
        // Grows at the back until nothing follows, then at the front. A closed outline is used up
        // by the first loop. Where several lines meet in a point, the earliest unused one is taken
        // and the others go to later runs or a later step.
        for (Point far; next(ink, run.back(), far);)
            run.push_back(far);
        for (Point far; next(ink, run.front(), far);)
            run.push_front(far);
        Run r;
        r.points.assign(run.begin(), run.end());
        // The smallest closed shape is a triangle: three lines, which make four points with the
        // first repeated at the end.
        r.closed = r.points.size() >= 4 && end_of(ink, r.points.front()) == end_of(ink, r.points.back());
        if (r.closed)
            r.points.pop_back();
        first[i] = static_cast<int>(runs.size());
        runs.push_back(r);
    }
    return runs;
}

const char* layer_of(Ink ink) { return ink == Ink::cut ? "CUT" : ink == Ink::fold ? "FOLD" : "TEXT"; }

void dxf_line(std::ostream& os, const char* on, const Point& a, const Point& b, bool dashed)
{
    group(os, 0, "LINE");
    group(os, 8, on);
    // Written only for a dashed mark. Without group 6 an entity takes the linetype of its layer,
    // which is how folds come out dashed.
    if (dashed)
        group(os, 6, "DASHED");
    group(os, 10, a.xc);
    group(os, 20, a.yc);
    group(os, 30, 0.0);
    group(os, 11, b.xc);
    group(os, 21, b.yc);
    group(os, 31, 0.0);
}

// R12's POLYLINE: its vertices follow it, SEQEND ends them; flag 1 closes it.
void dxf_polyline(std::ostream& os, const char* on, const Run& r, bool dashed)
{
    group(os, 0, "POLYLINE");
    group(os, 8, on);
    if (dashed)
        group(os, 6, "DASHED");
    // Group 66 announces the vertices. The point at zero is a placeholder that the entity needs,
    // and the real coordinates are in the vertices.
    group(os, 66, "1");
    group(os, 10, 0.0);
    group(os, 20, 0.0);
    group(os, 30, 0.0);
    group(os, 70, r.closed ? "1" : "0");
    for (const Point& p : r.points) {
        group(os, 0, "VERTEX");
        group(os, 8, on);
        group(os, 10, p.xc);
        group(os, 20, p.yc);
        group(os, 30, 0.0);
    }
    group(os, 0, "SEQEND");
    group(os, 8, on);
}

}  // namespace

void write_dxf(std::ostream& os, const DrawnPage& page, const std::string& template_name)
{
    os << (template_name.empty() ? "" : dxf_marker(template_name)) << dxf_file_start;
    // Ends the section that dxf_file_start leaves open, so that text has to stop inside one.
    group(os, 0, "ENDSEC");
    group(os, 0, "SECTION");
    group(os, 2, "TABLES");
    group(os, 0, "TABLE");
    group(os, 2, "LTYPE");
    // The number of linetypes that follow; it has to change with the entries, as does the 3 for
    // the layers.
    group(os, 70, "2");
    group(os, 0, "LTYPE");
    group(os, 2, "CONTINUOUS");
    group(os, 70, "0");
    group(os, 3, "Solid line");
    group(os, 72, "65");
    group(os, 73, "0");
    group(os, 40, 0.0);
    group(os, 0, "LTYPE");
    group(os, 2, "DASHED");
    group(os, 70, "0");
    group(os, 3, "Fold line");
    group(os, 72, "65");
    group(os, 73, "2");
    // The length of the whole pattern, 3.5278 drawn and 3.5278 left out; the minus sign below
    // marks the gap.
    group(os, 40, 7.0556);
    group(os, 49, 3.5278);
    group(os, 49, -3.5278);
    group(os, 0, "ENDTAB");
    group(os, 0, "TABLE");
    group(os, 2, "LAYER");
    group(os, 70, "3");
    layer(os, "CUT", "1", "CONTINUOUS");
    layer(os, "FOLD", "5", "DASHED");
    layer(os, "TEXT", "7", "CONTINUOUS");
    group(os, 0, "ENDTAB");
    group(os, 0, "ENDSEC");
    group(os, 0, "SECTION");
    group(os, 2, "ENTITIES");
    const std::vector<Piece> pieces = pieces_of(page);
    std::vector<int> first;
    const std::vector<Run> runs = line_runs(pieces, first);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        // Marks (the straight section's overlap line) go with the text.
        const char* on = layer_of(p.ink);
        // Folds are not marked here, since their layer is dashed already.
        const bool dashed = p.ink == Ink::mark && p.dashed;
        if (!p.arc) {
            // This line belongs to a run that was written at an earlier piece; writing it again
            // would cut it twice.
            if (first[i] < 0)
                continue;
            // The run is written at its first line and takes that line's dash for its whole
            // length.
            const Run& r = runs[first[i]];
            if (r.points.size() == 2)
                dxf_line(os, on, r.points[0], r.points[1], dashed);
            else
                dxf_polyline(os, on, r, dashed);
            continue;
        }
        // The tolerance lets a full turn count as one despite rounding. An arc from 0 to 360 would
        // end up with equal angles after the reduction below, so it has to be a CIRCLE.
        bool circle = p.to - p.from >= 360 - 1e-9;
        group(os, 0, circle ? "CIRCLE" : "ARC");
        group(os, 8, on);
        if (dashed)
            group(os, 6, "DASHED");
        group(os, 10, p.centre.xc);
        group(os, 20, p.centre.yc);
        group(os, 30, 0.0);
        group(os, 40, p.radius);
        if (!circle) {
            // Brings the start into 0 to 360, as fmod keeps the sign: an arc from -90 to 0 becomes
            // 270 to 0. DXF draws arcs counterclockwise, so an end smaller than the start is
            // correct.
            double from = std::fmod(p.from, 360.0);
            if (from < 0)
                from += 360;
            group(os, 50, from);
            group(os, 51, std::fmod(from + (p.to - p.from), 360.0));
        }
    }
    for (const DrawnText& t : page.texts) {
        // Replaces other bytes one for one with a question mark. A line break among them would
        // otherwise split the value and put the pairs after it out of step.
        std::string text;
        for (unsigned char c : t.text)
            text += (c >= 32 && c <= 126) ? static_cast<char>(c) : '?';
        group(os, 0, "TEXT");
        group(os, 8, "TEXT");
        group(os, 10, t.at.xc);
        group(os, 20, t.at.yc);
        group(os, 30, 0.0);
        // The height of a capital, about 0.72 of the em.
        group(os, 40, t.size * 25.4 / 72 * 0.72);
        group(os, 1, text);
        // DXF measures the angle counterclockwise with y up, like the page, so it needs no change
        // of sign as in the SVG.
        if (t.angle != 0)
            group(os, 50, t.angle);
    }
    group(os, 0, "ENDSEC");
    group(os, 0, "EOF");
}
