// The sheets a template is printed on: which pages fit one, and the grid
// of overlapping windows that covers a larger one.
#include "print/sheet_layout.h"

#include "support/sample_templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(TemplateInk, WorkedExamplesThatFitAndThoseThatDoNot)
{
    auto fits = [](const Written& w) {
        for (const Extent& e : w.extents)
            if (!fits_sheet(e))
                return false;
        return true;
    };
    EXPECT_TRUE(fits(written(optimum_wr90_horn(15))));
    EXPECT_TRUE(fits(written(optimum_wr90_horn(20))));
    EXPECT_TRUE(fits(written(sample_dish(300, 120))));
    EXPECT_FALSE(fits(written(optimum_wr90_horn(22))));
    EXPECT_FALSE(fits(written(sample_dish(600, 250))));
    EXPECT_FALSE(fits(written(worked_cone())));
}

namespace {

Extent extent(double left, double bottom, double right, double top)
{
    Extent e;
    e.add(left, bottom);
    e.add(right, top);
    return e;
}

// Every point of the extent lies in a window, the windows of neighbours
// overlap by 10 mm, and one row or column fewer would not cover it.
void expect_cover(const std::vector<Sheet>& sheets, const Extent& e)
{
    ASSERT_FALSE(sheets.empty());
    const Sheet& first = sheets.front();
    const Sheet& last = sheets.back();
    EXPECT_LE(first.left, e.left);
    EXPECT_GE(last.left + sheet_window_width, e.right);
    EXPECT_LE(last.bottom, e.bottom);
    EXPECT_GE(first.bottom + sheet_window_height, e.top);
    EXPECT_EQ(sheets.size(), static_cast<std::size_t>(first.rows * first.columns));
    for (std::size_t i = 1; i < sheets.size(); ++i) {
        const Sheet& a = sheets[i - 1];
        const Sheet& b = sheets[i];
        if (b.row == a.row)
            EXPECT_NEAR(a.left + sheet_window_width - b.left, 10, 1e-9);
        else
            EXPECT_NEAR(b.bottom + sheet_window_height - (a.bottom), 10, 1e-9);
    }
    if (first.columns > 1) {
        EXPECT_GT(e.right - e.left, (first.columns - 1) * sheet_window_width - (first.columns - 2) * 10.0 - 0.2);
    }
    if (first.rows > 1) {
        EXPECT_GT(e.top - e.bottom, (first.rows - 1) * sheet_window_height - (first.rows - 2) * 10.0 - 0.2);
    }
}

}  // namespace

TEST(PlanSheets, WindowsCoverEachPageWithTenMillimetresOfOverlap)
{
    // Inside one window where it stands: the sheet shows the page as it is.
    std::vector<Sheet> one = plan_sheets({extent(20, 10, 200, 270)});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].whole);
    EXPECT_EQ(one[0].left, 6);
    EXPECT_EQ(one[0].bottom, 6);

    // The 600 mm dish: one column where it stands, two rows centred on
    // its 303.39 mm: (2 x 241.4 - 10 - 303.39) / 2 below its foot.
    Extent dish = written(sample_dish(600, 250)).extents[0];
    std::vector<Sheet> two = plan_sheets({dish});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].row, 1);
    EXPECT_EQ(two[1].row, 2);
    EXPECT_EQ(two[1].rows, 2);
    EXPECT_EQ(two[1].left, 6);
    EXPECT_NEAR(two[1].bottom, -126.3, 1e-9);
    EXPECT_NEAR(two[0].bottom, -126.3 + 231.4, 1e-9);
    expect_cover(two, dish);

    // The cone fits the printable area in size but stands off the sheet:
    // moved onto it, by whole tenths of a millimetre.
    std::vector<Sheet> moved = plan_sheets({extent(23.2, 128.8, 220.9, 358.1)});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(moved[0].whole);
    EXPECT_NEAR(moved[0].left, 6 + 16.9, 1e-9);
    EXPECT_NEAR(moved[0].bottom, 6 + 84.7, 1e-9);
    // Exactly as wide as the area: no room to round the shift.
    std::vector<Sheet> exact = plan_sheets({extent(0.05, 0, 198.05, 10)});
    EXPECT_NEAR(exact[0].left, 0.05, 1e-9);

    for (const Extent& e : {extent(-300, -500, 900, 20), extent(0, 0, 198, 268), extent(0, 0, 386.01, 472.9),
                            extent(-1e3, 0, 1e3, 1)}) {
        std::vector<Sheet> s = plan_sheets({e});
        SCOPED_TRACE(e.right);
        expect_cover(s, e);
    }

    // Pages follow each other, rows from the top, each row from the left.
    std::vector<Sheet> pages = plan_sheets({extent(10, 10, 20, 20), extent(0, 0, 300, 300)});
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[0].page, 1);
    EXPECT_EQ(pages[1].page, 2);
    EXPECT_EQ(pages[2].column, 2);
    EXPECT_EQ(pages[2].row, 1);
    EXPECT_EQ(pages[3].row, 2);
    EXPECT_TRUE(pages[0].whole);
    EXPECT_FALSE(pages[1].whole);
}

TEST(PlanSheets, NoSheetsForTooManyOrAnExtentWithoutAValue)
{
    // n windows cover n x 198 - (n - 1) x 10 mm across, n x 241.4 - (n - 1) x 10 up.
    EXPECT_EQ(plan_sheets({extent(0, 0, 188 * 250.0, 231.4 * 200)}).size(), 50000u);  // 250 x 200
    EXPECT_TRUE(plan_sheets({extent(0, 0, 188 * 250.0, 231.4 * 201)}).empty());      // 250 x 201
    EXPECT_TRUE(plan_sheets({extent(0, 0, 1e300, 1)}).empty());
    EXPECT_TRUE(plan_sheets({extent(0, 0, HUGE_VAL, 1)}).empty());
    EXPECT_TRUE(plan_sheets({extent(0, 0, NAN, 1)}).empty());
    Extent lost = extent(0, 0, NAN, 1);
    lost.add(5, 5);  // a point without a value is not passed over later
    EXPECT_TRUE(std::isnan(lost.right));
}
