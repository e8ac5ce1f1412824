// The limit on the sheets of a PDF counts the sheets that print, not the
// grid around the ink: a thin diagonal across a large grid prints, a page
// inked on more than 5000 sheets does not.
#include "print/sheets.h"

#include <gtest/gtest.h>

namespace {

// A page of `lines` straight lines from (0, y) to (width, y), mm.
Drawing lines_across(double width, const std::vector<double>& ys)
{
    Drawing d;
    d.pages.emplace_back();
    for (double y : ys) {
        DrawnPath p;
        PathPiece from, to;
        from.to = Point(0, y);
        to.kind = PathPiece::line;
        to.to = Point(width, y);
        p.pieces = {from, to};
        d.pages[0].paths.push_back(p);
    }
    return d;
}

std::size_t printed(const std::vector<Sheet>& sheets)
{
    std::size_t n = 0;
    for (const Sheet& s : sheets)
        n += s.number > 0;
    return n;
}

}  // namespace

TEST(SheetLimit, CountsThePrintedSheetsNotTheGrid)
{
    // One line along the bottom and one along the top of a grid of about
    // 100 x 60 windows (188 mm across, 231.4 up, less their overlap):
    // some 6000 in the grid, a few hundred printed.
    Drawing sparse = lines_across(188 * 100.0, {0, 231.4 * 60});
    std::vector<Sheet> s = printed_sheets(sparse, page_extents(sparse));
    ASSERT_FALSE(s.empty());
    EXPECT_GT(s.size(), 5000u);
    EXPECT_LT(printed(s), 400u);

    // The same grid with a line every 50 mm: every sheet prints.
    std::vector<double> ys;
    for (double y = 0; y <= 231.4 * 60; y += 50)
        ys.push_back(y);
    Drawing dense = lines_across(188 * 100.0, ys);
    EXPECT_GT(plan_sheets(page_extents(dense)).size(), 5000u);
    EXPECT_TRUE(printed_sheets(dense, page_extents(dense)).empty());
}
