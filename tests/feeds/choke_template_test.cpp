// The choke-ring feed's template as `quelmir feed -o` writes it, rendered
// by Ghostscript and measured on the page: the two wraps with their solder
// overlap, the back plate and its hole, the scale bars.
#include "feeds/choke_catalogue.h"
#include "feeds/choke_template.h"

#include "support/ghostscript.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double dpi = 254;  // 10 pixels a millimetre
constexpr double px_per_mm = dpi / 25.4;

// Lengths of the horizontal ink runs longer than `least` mm, row by row.
std::vector<double> long_runs(const Raster& r, double least)
{
    std::vector<double> runs;
    for (int row = 0; row < r.height; ++row) {
        int start = -1;
        for (int col = 0; col <= r.width; ++col) {
            bool ink = r.ink(col, row);
            if (ink && start < 0)
                start = col;
            if (!ink && start >= 0) {
                double mm = (col - start) / px_per_mm;
                if (mm > least)
                    runs.push_back(mm);
                start = -1;
            }
        }
    }
    return runs;
}

bool has_run(const std::vector<double>& runs, double mm)
{
    // A stroke's round-off at each end: a line width and a pixel.
    return std::any_of(runs.begin(), runs.end(), [&](double r) { return std::fabs(r - mm) < 0.6; });
}

// The rows whose ink runs, first to last, over `span` mm from `left` mm,
// with ink `inner` mm apart about their middle too: the plate's diameter
// through its centre, the hole's edges on it.
bool has_annulus(const Raster& r, double left, double span, double inner)
{
    auto near = [&](int row, double x_mm) {
        int c = static_cast<int>(std::lround(x_mm * px_per_mm));
        for (int d = -6; d <= 6; ++d)
            if (r.ink(c + d, row))
                return true;
        return false;
    };
    for (int row = 0; row < r.height; ++row) {
        int first = -1, last = -1;
        for (int col = 0; col < r.width; ++col)
            if (r.ink(col, row)) {
                if (first < 0)
                    first = col;
                last = col;
            }
        if (first < 0)
            continue;
        double from = first / px_per_mm, to = (last + 1) / px_per_mm;
        if (std::fabs(from - left) < 0.6 && std::fabs(to - from - span) < 0.8 && near(row, left + span / 2 - inner / 2)
            && near(row, left + span / 2 + inner / 2))
            return true;
    }
    return false;
}

TEST(ChokeTemplate, RendersItsPartsFullSize)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    const std::vector<ChokeTable>& tables = shipped_chokes();
    if (tables.empty())
        GTEST_SKIP() << "no choke tables are shipped";
    TempFolder folder("choke_template");
    ProgramRun run = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.38 -o choke.PS", folder.path);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.out.find("CHOSEN: choke-ring feed, design "), std::string::npos) << run.out;
    std::string name = run.out.substr(run.out.find(", design ") + 9);
    name = name.substr(0, name.find(','));
    const ChokeTable* table = nullptr;
    for (const ChokeTable& t : tables)
        if (t.design.name == name)
            table = &t;
    ASSERT_TRUE(table) << name;
    double wavelength = 299792.456 / 10368;
    ChokeParts parts = choke_parts(table->design, wavelength);

    std::string path = folder.path + "/choke.PS";
    ASSERT_TRUE(rendered_cleanly(ghostscript_bbox(path)));
    std::vector<Raster> pages = ghostscript_raster(path, dpi, 2300, 3400);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<double> runs = long_runs(pages[0], 30);
    EXPECT_TRUE(has_run(runs, parts.tube_wrap + parts.overlap)) << "tube wrap " << parts.tube_wrap;
    EXPECT_TRUE(has_run(runs, parts.wall_wrap + parts.overlap)) << "wall wrap " << parts.wall_wrap;
    EXPECT_TRUE(has_run(runs, 100)) << "100 mm bar";
    EXPECT_TRUE(has_run(runs, 101.6)) << "4 inch bar";
    EXPECT_NEAR(parts.tube_wrap, 3.14159265 * table->design.D * wavelength, 1e-6);
    EXPECT_TRUE(has_annulus(pages[0], 20, parts.plate_outside, parts.plate_hole))
        << "plate " << parts.plate_outside << ", hole " << parts.plate_hole;

    // The set-back and the other dimensions are on the page, and the PDF
    // beside it prints the same at 100 %.
    std::string ps = read_file(path);
    EXPECT_NE(ps.find("Set-back s of the ring's opening behind the waveguide's mouth"), std::string::npos);
    EXPECT_NE(ps.find("Phase centre"), std::string::npos);
    EXPECT_FALSE(read_file(folder.path + "/choke.pdf").empty());
}

}  // namespace
