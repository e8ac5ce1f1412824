// Where a recorded page can have ink. Expected extents are hand
// calculations: a 1-point line reaches 10 half points (1.7639 mm) past its
// path, a text from 0.1 em before its first advance to 0.1 em past its
// last, 0.3 em below and 0.8 em above its baseline, an em of 14 points
// being 4.9389 mm.
#include "drawing/drawing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double pt = 25.4 / 72;  // mm
constexpr double reach = 5 * pt;
constexpr double em = 14 * pt;
const double deg = std::acos(-1.0) / 180;

void expect_extent(const Extent& e, double left, double bottom, double right, double top, double tol = 1e-9)
{
    EXPECT_FALSE(e.empty);
    EXPECT_NEAR(e.left, left, tol);
    EXPECT_NEAR(e.bottom, bottom, tol);
    EXPECT_NEAR(e.right, right, tol);
    EXPECT_NEAR(e.top, top, tol);
}

PathPiece piece(PathPiece::Kind kind, double x, double y)
{
    PathPiece p;
    p.kind = kind;
    p.to = Point(x, y);
    return p;
}

DrawnPath line_path(Point a, Point b)
{
    DrawnPath d;
    d.pieces = {piece(PathPiece::move, a.xc, a.yc), piece(PathPiece::line, b.xc, b.yc)};
    d.width = pt;
    return d;
}

DrawnText text_at(Point at, const char* s, double angle = 0)
{
    DrawnText t;
    t.at = at;
    t.text = s;
    t.font = "Helvetica-Bold";
    t.size = 14;
    t.angle = angle;
    return t;
}

Extent extent_of(const DrawnPath& p)
{
    DrawnPage page;
    page.paths.push_back(p);
    return page_extent(page);
}

Extent extent_of(const DrawnText& t)
{
    DrawnPage page;
    page.texts.push_back(t);
    return page_extent(page);
}

}  // namespace

TEST(PageExtent, StrokesReachTheMitreLimitTextsTheirSafeSize)
{
    expect_extent(extent_of(line_path(Point(10, 20), Point(110, 15))), 10 - reach, 15 - reach, 110 + reach,
                  20 + reach);
    DrawnPath wide = line_path(Point(0, 0), Point(10, 0));
    wide.width = 1.2 * pt;
    expect_extent(extent_of(wide), -6 * pt, -6 * pt, 10 + 6 * pt, 6 * pt);
    DrawnPath filled = line_path(Point(0, 0), Point(10, 5));
    filled.filled = true;
    expect_extent(extent_of(filled), 0, 0, 10, 5);
    // A clipped curve is seen only inside its clip.
    DrawnPath clipped = line_path(Point(0, -500), Point(100, 50));
    clipped.clip = PageRect{10, 20, 60, 40};
    expect_extent(extent_of(clipped), 10, 20, 60, 40);

    // M, H, z: 833 + 722 + 500 thousandths of an em.
    EXPECT_NEAR(text_width("MHz", "Helvetica-Bold", 14), 2.055 * em, 1e-6);
    EXPECT_NEAR(text_width("\xc3\xa9", "Helvetica-Bold", 14), 2 * em, 1e-6);  // bytes outside ASCII: the widest glyph
    // f, i, g in the plain face: 278 + 222 + 556, at 9 points.
    EXPECT_NEAR(text_width("fig", "Helvetica", 9), 1.056 * 9 * pt, 1e-9);
    expect_extent(extent_of(text_at(Point(5, 7), "MHz")), 5 - 0.1 * em, 7 - 0.3 * em, 5 + 2.155 * em,
                  7 + 0.8 * em);
    // Turned a quarter, the text runs up the page from its start.
    expect_extent(extent_of(text_at(Point(5, 7), "MHz", 90)), 5 - 0.8 * em, 7 - 0.1 * em, 5 + 0.3 * em,
                  7 + 2.155 * em);
}

TEST(PageExtent, ArcsCountTheirExtremesInTheSweepPostScriptDraws)
{
    struct Case {
        double a1, a2;
        bool ccw;
        double left, bottom, right, top;  // of the arc of radius 10, before the reach
    } cases[] = {
        {90, 182.8, true, -10, 10 * std::sin(182.8 * deg), 0, 10},
        {182.8, 90, false, -10, 10 * std::sin(182.8 * deg), 0, 10},
        // arc sweeps the other way round from 90 to 0: three quarters.
        {90, 0, true, -10, -10, 10, 10},
        {0, 90, false, -10, -10, 10, 10},
        {0, 359.9, true, -10, -10, 10, 10},
        {10, 80, true, 10 * std::cos(80 * deg), 10 * std::sin(10 * deg),
         10 * std::cos(10 * deg), 10 * std::sin(80 * deg)},
    };
    for (const Case& c : cases) {
        DrawnPath d;
        PathPiece a;
        a.kind = PathPiece::arc;
        a.centre = Point(100, 100);
        a.radius = 10;
        a.a1 = c.a1;
        a.a2 = c.a2;
        a.counterclockwise = c.ccw;
        d.pieces = {a};
        d.width = pt;
        SCOPED_TRACE(c.a1);
        expect_extent(extent_of(d), 100 + c.left - reach, 100 + c.bottom - reach, 100 + c.right + reach,
                      100 + c.top + reach);
    }
}
