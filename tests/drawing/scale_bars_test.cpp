// The scale bars a builder checks a print by: a 100 mm bar ticked every
// 10 mm and a 4 inch bar ticked every inch, as the pen records them.
#include "drawing/scale_bars.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ScaleBars, MeasureOneHundredMillimetresAndFourInchesFromWhereTheyAreDrawn)
{
    std::ostringstream os;
    Pen pen(os);
    const double x = 20, y = 52.5;
    scale_bars(pen, x, y);
    pen.showpage();
    Drawing d = pen.finish("bars");
    ASSERT_EQ(d.pages.size(), 1u);
    const DrawnPage& page = d.pages[0];
    ASSERT_EQ(page.paths.size(), 2u);

    // Each bar: its line, then its ticks, each from the bar up to its top.
    struct Bar {
        double y, length;
        std::vector<double> ticks;    // mm along the bar
        std::vector<double> heights;  // mm
        const char* label;
    };
    const Bar bars[] = {
        {y, 100, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {4, 2, 2, 2, 2, 4, 2, 2, 2, 2, 4}, "100 mm"},
        {y - 16, 101.6, {0, 25.4, 50.8, 76.2, 101.6}, {4, 4, 4, 4, 4}, "4 inches"},
    };
    for (std::size_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(bars[b].label);
        const DrawnPath& p = page.paths[b];
        EXPECT_EQ(p.ink, Ink::mark);
        ASSERT_EQ(p.pieces.size(), 2 + 2 * bars[b].ticks.size());
        EXPECT_NEAR(p.pieces[0].to.xc, x, 1e-9);
        EXPECT_NEAR(p.pieces[0].to.yc, bars[b].y, 1e-9);
        EXPECT_NEAR(p.pieces[1].to.xc - p.pieces[0].to.xc, bars[b].length, 1e-9);
        EXPECT_NEAR(p.pieces[1].to.yc, bars[b].y, 1e-9);
        for (std::size_t i = 0; i < bars[b].ticks.size(); ++i) {
            const PathPiece& foot = p.pieces[2 + 2 * i];
            const PathPiece& top = p.pieces[3 + 2 * i];
            EXPECT_EQ(foot.kind, PathPiece::move);
            EXPECT_EQ(top.kind, PathPiece::line);
            EXPECT_NEAR(foot.to.xc, x + bars[b].ticks[i], 1e-9) << "tick " << i;
            EXPECT_NEAR(top.to.xc, x + bars[b].ticks[i], 1e-9) << "tick " << i;
            EXPECT_NEAR(foot.to.yc, bars[b].y, 1e-9) << "tick " << i;
            EXPECT_NEAR(top.to.yc - foot.to.yc, bars[b].heights[i], 1e-9) << "tick " << i;
        }
        ASSERT_LT(b, page.texts.size());
        EXPECT_EQ(page.texts[b].text, bars[b].label);
        EXPECT_NEAR(page.texts[b].at.xc, x, 1e-9);
        EXPECT_NEAR(page.texts[b].at.yc, bars[b].y - 5, 1e-9);
    }
}
