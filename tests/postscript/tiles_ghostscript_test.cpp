// The tiles file as Ghostscript prints it. The template's pages are
// rendered on a canvas large enough for all of their drawing, every sheet
// on the 210 x 279.4 mm that A4 and Letter share, at 72 dpi (a pixel a
// point); each sheet is put back at the offset its "% Sheet shows"
// comment gives, and must reproduce every inked pixel of the drawing, and
// only those, at the same scale. The writers' extents must hold all that
// a page marks.
#include "postscript/ghostscript.h"
#include "postscript/sample_templates.h"
#include "postscript/tiles.h"
#include "shell/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double pt_per_mm = 2.834646;  // the files' own /mm
constexpr int sheet_px_width = 595;     // 210 mm
constexpr int sheet_px_height = 792;    // 279.4 mm

std::string save(const std::string& text, const std::string& name)
{
    std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string tiles_of(const Written& w)
{
    std::ostringstream os;
    write_tiles(os, w.text, w.drawn, plan_sheets(w.extents));
    return os.str();
}

// The rectangle of the template page that each sheet says it shows.
struct Shown {
    double left, right, bottom, top;
    int page;
};

std::vector<Shown> sheets_shown(const std::string& tiles)
{
    std::vector<Shown> shown;
    std::regex comment(R"(\n% Sheet shows x (\S+) to (\S+) mm, y (\S+) to (\S+) mm of page (\d+)\n)");
    for (std::sregex_iterator m(tiles.begin(), tiles.end(), comment), end; m != end; ++m)
        shown.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]),
                         std::stoi((*m)[5])});
    return shown;
}

// The same tiles without the joining marks: the sheets' windows then hold
// the drawing alone.
std::string without_marks(std::string tiles)
{
    const std::string end = "%%EndProlog\n";
    tiles.insert(tiles.find(end) + end.size(),
                 "/cut-line { pop pop pop pop } def /edge-line { pop pop pop pop } def /cross { pop pop } def\n");
    return tiles;
}

bool ink_near(const Raster& r, int column, int row)
{
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (r.ink(column + dc, row + dr))
                return true;
    return false;
}

// Where the template's pages are drawn: their joint extent and a 5 mm
// margin, in whole points.
struct Canvas {
    int width = 0, height = 0;
    double shift_x = 0, shift_y = 0;  // points added to page coordinates
};

Canvas canvas_for(const std::vector<Extent>& pages)
{
    Extent all;
    for (const Extent& e : pages)
        all.add(e);
    Canvas c;
    c.shift_x = std::round(-(all.left - 5) * pt_per_mm);
    c.shift_y = std::round(-(all.bottom - 5) * pt_per_mm);
    c.width = static_cast<int>(std::ceil((all.width() + 10) * pt_per_mm));
    c.height = static_cast<int>(std::ceil((all.height() + 10) * pt_per_mm));
    return c;
}

struct Coverage {
    long drawn = 0;     // inked pixels of the template's pages
    long missing = 0;   // of those, not inked on any sheet that shows them
    long shown = 0;     // inked pixels inside the sheets' windows
    long extra = 0;     // of those, not inked in the template
};

// Page point (points) of a sheet pixel, and back.
struct Placement {
    double dx, dy;  // page = sheet + (dx, dy), points
};

Placement placement(const Shown& s)
{
    return {(s.left - printable_left) * pt_per_mm, (s.bottom - sheet_window_bottom) * pt_per_mm};
}

bool inside(const Shown& s, double x_pt, double y_pt, double margin_mm)
{
    double x = x_pt / pt_per_mm, y = y_pt / pt_per_mm;
    return x > s.left + margin_mm && x < s.right - margin_mm && y > s.bottom + margin_mm && y < s.top - margin_mm;
}

Coverage compare(const std::vector<Raster>& pages, const Canvas& c, const std::vector<Raster>& sheets,
                 const std::vector<Shown>& shown)
{
    Coverage k;
    const double margin = 1.0;  // mm inside a window: its edge may cut a line's pixels
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Raster& page = pages[p];
        for (int row = 0; row < page.height; ++row)
            for (int col = 0; col < page.width; ++col) {
                if (!page.ink(col, row))
                    continue;
                ++k.drawn;
                double x = col + 0.5 - c.shift_x, y = page.height - row - 0.5 - c.shift_y;
                bool found = false;
                for (std::size_t s = 0; s < shown.size() && !found; ++s) {
                    if (shown[s].page != static_cast<int>(p) + 1 || !inside(shown[s], x, y, margin))
                        continue;
                    Placement at = placement(shown[s]);
                    int u = static_cast<int>(std::floor(x - at.dx));
                    int v = static_cast<int>(std::floor(sheet_px_height - (y - at.dy)));
                    found = ink_near(sheets[s], u, v);
                }
                k.missing += !found;
            }
    }
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        Placement at = placement(shown[s]);
        const Raster& page = pages.at(shown[s].page - 1);
        for (int v = 0; v < sheets[s].height; ++v)
            for (int u = 0; u < sheets[s].width; ++u) {
                double x = u + 0.5 + at.dx, y = sheet_px_height - v - 0.5 + at.dy;
                if (!sheets[s].ink(u, v) || !inside(shown[s], x, y, margin))
                    continue;
                ++k.shown;
                int col = static_cast<int>(std::floor(x + c.shift_x));
                int row = static_cast<int>(std::floor(page.height - (y + c.shift_y)));
                k.extra += !ink_near(page, col, row);
            }
    }
    return k;
}

// Length in mm of the first run of ink along the sheet's row at height y
// (mm), from x = 8 mm on, at 720 dpi.
double bar_length(const std::string& tiles_path, double y)
{
    const double dpi = 720;
    const int width = static_cast<int>(210 / 25.4 * dpi), height = static_cast<int>(35 / 25.4 * dpi);
    std::vector<Raster> r = ghostscript_raster(tiles_path, dpi, width, height);
    if (r.empty())
        return 0;
    int row = static_cast<int>(height - y / 25.4 * dpi);
    int col = static_cast<int>(8 / 25.4 * dpi);
    while (col < width && !r[0].ink(col, row))
        ++col;
    int start = col;
    while (col < width && r[0].ink(col, row))
        ++col;
    return (col - start) * 25.4 / dpi;
}

struct Large {
    const char* name;
    Written w;
    std::size_t sheets;
};

std::vector<Large> large_templates()
{
    return {{"25 dB horn", written(optimum_wr90_horn(25)), 9},
            {"600 mm dish", written(sample_dish(600, 250)), 2},
            {"worked cone", written(worked_cone()), 1}};
}

}  // namespace

TEST_F(Ghostscript, SheetsPutBackTogetherReproduceTheWholeDrawing)
{
    for (const Large& t : large_templates()) {
        SCOPED_TRACE(t.name);
        std::string tiles = tiles_of(t.w);
        std::vector<Shown> shown = sheets_shown(tiles);
        ASSERT_EQ(shown.size(), t.sheets);

        Canvas canvas = canvas_for(t.w.extents);
        std::vector<Raster> pages =
            ghostscript_raster(save(t.w.text, "tiles_gs_template.PS"), 72, canvas.width, canvas.height,
                               canvas.shift_x, canvas.shift_y);
        std::vector<Raster> sheets =
            ghostscript_raster(save(without_marks(tiles), "tiles_gs_drawing.PS"), 72, sheet_px_width, sheet_px_height);
        std::vector<Raster> marked =
            ghostscript_raster(save(tiles, "tiles_gs_sheets.PS"), 72, sheet_px_width, sheet_px_height);
        ASSERT_EQ(pages.size(), t.w.drawn.pages.size());
        ASSERT_EQ(sheets.size(), t.sheets);

        Coverage k = compare(pages, canvas, sheets, shown);
        EXPECT_GT(k.drawn, 1000);
        EXPECT_EQ(k.missing, 0) << "of " << k.drawn;
        EXPECT_GT(k.shown, k.drawn * 9 / 10);
        EXPECT_EQ(k.extra, 0) << "of " << k.shown;
        // With the marks as printed, too.
        EXPECT_EQ(compare(pages, canvas, marked, shown).missing, 0);
    }
}

TEST_F(Ghostscript, EverySheetInksOnlyThePrintableArea)
{
    for (const Large& t : large_templates()) {
        SCOPED_TRACE(t.name);
        Render r = ghostscript_bbox(save(tiles_of(t.w), "tiles_gs_bbox.PS"));
        EXPECT_TRUE(rendered_cleanly(r));
        ASSERT_EQ(r.boxes.size(), t.sheets);
        for (const Box& b : r.boxes) {
            EXPECT_GE(b.llx, printable_left * pt_per_mm - 0.05);
            EXPECT_GE(b.lly, printable_bottom * pt_per_mm - 0.05);
            EXPECT_LE(b.urx, printable_right * pt_per_mm + 0.05);
            EXPECT_LE(b.ury, printable_top * pt_per_mm + 0.05);
        }
    }
}

TEST_F(Ghostscript, ScaleBarsMeasureOneHundredMillimetresAndFourInches)
{
    std::string path = save(tiles_of(written(sample_dish(600, 250))), "tiles_gs_bars.PS");
    // Through the middle of each bar, 1 mm high from 20 and 25 mm up.
    // Ghostscript inks every pixel that a fill touches: up to one pixel
    // (0.035 mm) more at each end.
    const double two_pixels = 2 * 25.4 / 720;
    EXPECT_NEAR(bar_length(path, 25.5), 100.0 + two_pixels / 2, two_pixels / 2 + 0.001);
    EXPECT_NEAR(bar_length(path, 20.5), 101.6 + two_pixels / 2, two_pixels / 2 + 0.001);
}

TEST_F(Ghostscript, EachWritersExtentHoldsAllThatItsPagesMark)
{
    struct Case {
        const char* name;
        Written w;
    } cases[] = {
        {"15 dB horn", written(optimum_wr90_horn(15))},
        {"20 dB horn", written(optimum_wr90_horn(20))},
        {"25 dB horn", written(optimum_wr90_horn(25))},
        {"300 mm dish", written(sample_dish(300, 120))},
        {"600 mm dish", written(sample_dish(600, 250))},
        {"worked cone", written(worked_cone())},
        {"60 degree cone", [] {
             Conical_horn h = worked_cone();
             h.flare_angle = std::acos(-1.0) / 3;
             return written(h);
         }()},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Canvas k = canvas_for(t.w.extents);
        Render r = ghostscript_bbox(save(t.w.text, "tiles_gs_extent.PS"), k.width, k.height, k.shift_x, k.shift_y);
        ASSERT_TRUE(rendered_cleanly(r));
        ASSERT_EQ(r.boxes.size(), t.w.drawn.pages.size());
        for (std::size_t p = 0; p < r.boxes.size(); ++p) {
            const Extent& e = t.w.extents[p];
            const Box& b = r.boxes[p];
            // Inside, and no more than the reach of a stroke (1.76 mm) and
            // a label's margins beyond what Ghostscript marks.
            EXPECT_GE(b.llx, e.left * pt_per_mm);
            EXPECT_GE(b.lly, e.bottom * pt_per_mm);
            EXPECT_LE(b.urx, e.right * pt_per_mm);
            EXPECT_LE(b.ury, e.top * pt_per_mm);
            EXPECT_LT(b.llx, (e.left + 2.5) * pt_per_mm);
            EXPECT_LT(b.lly, (e.bottom + 2.5) * pt_per_mm);
            EXPECT_GT(b.urx, (e.right - 2.5) * pt_per_mm);
            EXPECT_GT(b.ury, (e.top - 2.5) * pt_per_mm);
        }
    }
}
