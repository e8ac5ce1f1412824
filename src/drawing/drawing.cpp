/*
 * Works out the rectangle of the page that a recorded drawing can mark, from its paths and texts.
 * page_extent gets one box for each path and text and merges them in an Extent, which grows point
 * by point. Paths are widened by their stroke and cut down to their clip, while texts are measured
 * with the width tables through text_width. Everything is in page millimetres, so font sizes in
 * points are converted first. A coordinate that is not a number is kept in the Extent rather than
 * dropped.
 */
#include "drawing/drawing.h"

#include "drawing/arc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Advance widths, thousandths of an em, characters 32 to 126.
constexpr short helvetica[95] = {
    278, 278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333, 278, 278,   //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0-9:;<=>?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P-Z[\]^_
    222, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // p-z{|}~
// Laid out like the table above: text_width finds a character at its code less 32, so the order
// and the 95 entries must stay.
constexpr short helvetica_bold[95] = {
    278, 333, 474, 556, 556, 889, 722, 278, 333, 333, 389, 584, 278, 333, 278, 278,  //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,  // 0-9:;<=>?
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,  // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,  // P-Z[\]^_
    278, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,  // `a-o
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};      // p-z{|}~
// One em, charged for a byte that has no entry in a table.
constexpr double widest_glyph = 1000;

// How far the glyphs of a text reach beyond its baseline and its advance
// widths, in ems: the fonts' highest ASCII glyph stands 0.77 em up, the
// lowest 0.22 em down.
constexpr double text_above = 0.8;
constexpr double text_below = 0.3;
constexpr double text_past_ends = 0.1;

// Ink past a stroked path: 10 (the default mitre limit) half widths.
constexpr double mitre_reach = 10 * 0.5;

// Two opposite corners of a square around p are enough, as the extent keeps minima and maxima
// separately.
void add_around(Extent& e, const Point& p, double reach)
{
    e.add(p.xc - reach, p.yc - reach);
    e.add(p.xc + reach, p.yc + reach);
}

// A circular arc: its ends and its extremes across and up the page, in the
// sweep PostScript draws.
void add_arc(Extent& e, const PathPiece& a, double reach)
{
    // swept_end puts the end angle on the drawing side of the start, so that from and to enclose
    // the part drawn. A counterclockwise arc from 350 to 10 becomes 350 to 370.
    double a1 = a.a1, a2 = swept_end(a);
    double from = std::min(a1, a2), to = std::max(a1, a2);
    auto at = [&](double angle) { add_around(e, on_arc(a, angle), reach); };
    at(from);
    at(to);
    // The extremes of a circle lie at multiples of 90 degrees. For 350 to 370 the loop starts at
    // 360 and adds the rightmost point, which neither end reaches.
    for (double q = std::ceil(from / 90) * 90; q < to && to - from < 720; q += 90)
        at(q);
}

// Moves count as points too, even when no line follows them. A fill has no stroke, so its reach is
// 0; a stroke 1 mm wide reaches 5 mm past each point.
Extent path_extent(const DrawnPath& path)
{
    Extent e;
    double reach = path.filled ? 0 : mitre_reach * path.width;
    for (const PathPiece& p : path.pieces) {
        if (p.kind == PathPiece::arc)
            add_arc(e, p, reach);
        else
            add_around(e, p.to, reach);
    }
    // What remains is the overlap of the box and the clip. A path wholly outside its clip yields
    // an empty extent, which adds nothing to the page.
    if (path.clip && !e.empty) {
        const PageRect& c = *path.clip;
        Extent seen;
        if (e.left <= c.right && e.right >= c.left && e.bottom <= c.top && e.top >= c.bottom) {
            seen.add(std::max(e.left, c.left), std::max(e.bottom, c.bottom));
            seen.add(std::min(e.right, c.right), std::min(e.top, c.top));
        }
        return seen;
    }
    return e;
}

// Builds the box along the baseline first, with the start of the text as its origin, then turns it
// by the text's angle.
Extent text_extent(const DrawnText& t)
{
    const double em = t.size / ps_points_per_mm;
    const double left = -text_past_ends * em, right = text_width(t.text, t.font, t.size) + text_past_ends * em;
    const double below = -text_below * em, above = text_above * em;
    Extent e;
    if (t.angle == 0) {
        e.add(t.at.xc + left, t.at.yc + below);
        e.add(t.at.xc + right, t.at.yc + above);
        return e;
    }
    const Point d = direction(t.angle);
    const double c = d.xc, s = d.yc;
    // All four corners are needed once the text is turned, since which of them is outermost
    // depends on the angle. At 90 degrees the top of the letters points to the left of the page.
    for (double x : {left, right})
        for (double y : {below, above})
            e.add(t.at.xc + x * c - y * s, t.at.yc + x * s + y * c);
    return e;
}

}  // namespace

void Extent::add(double x, double y)
{
    // A coordinate without a value makes the extent one for good: min and
    // max would pass over it.
    if (std::isnan(x) || std::isnan(y) || (!empty && std::isnan(left)))
        x = y = std::numeric_limits<double>::quiet_NaN();
    // The first point replaces the zeros the fields start with; otherwise every extent would take
    // in the page's corner.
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
    // The zeros of an empty extent are no position and must not be merged.
    if (e.empty)
        return;
    add(e.left, e.bottom);
    add(e.right, e.top);
}

// Adds up advance widths without kerning. "Hi" in 14 point Helvetica is 722 + 222 = 944
// thousandths, or 13.2 points, or 4.66 mm.
double text_width(const std::string& text, const std::string& font, double size)
{
    const short* widths = font == "Helvetica-Bold" ? helvetica_bold : font == "Helvetica" ? helvetica : nullptr;
    double thousandths = 0;
    // unsigned char keeps bytes above 127 from turning negative. In UTF-8 text each byte of an
    // accented letter counts as a full em.
    for (unsigned char c : text)
        thousandths += (widths && c >= 32 && c <= 126) ? widths[c - 32] : widest_glyph;
    return thousandths / 1000 * size / ps_points_per_mm;
}


Extent page_extent(const DrawnPage& page)
{
    Extent e;
    for (const DrawnPath& p : page.paths)
        e.add(path_extent(p));
    for (const DrawnText& t : page.texts)
        e.add(text_extent(t));
    return e;
}

// A page without ink still gets its empty extent, so indices match those of drawing.pages.
std::vector<Extent> page_extents(const Drawing& drawing)
{
    std::vector<Extent> extents;
    for (const DrawnPage& p : drawing.pages)
        extents.push_back(page_extent(p));
    return extents;
}
