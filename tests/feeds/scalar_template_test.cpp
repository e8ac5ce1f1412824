// The scalar feed's template as `quelmir feed -o` writes it, rendered by
// Ghostscript and measured on the page (the tube's and the rings' wraps
// with their overlap, the scale bars), its cone's net checked against the
// frustum it rolls into, and read back by `pattern` as the table's feed.
#include "feeds/scalar_catalogue.h"
#include "feeds/scalar_template.h"
#include "launchers/launcher_design.h"

#include "support/ghostscript.h"
#include "support/ink_runs.h"
#include "support/program_run.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

constexpr double dpi = 254;  // 10 pixels a millimetre
constexpr double px_per_mm = dpi / 25.4;
constexpr double pi = 3.14159265358979323846;

const ScalarTable* table_named(const std::string& name)
{
    for (const ScalarTable& t : shipped_scalars())
        if (t.design.name == name)
            return &t;
    return nullptr;
}

const std::string tv_round = "feed --freq 10368 --focal 480 --width 730 --height 800 --guide-dia 20.53";

TEST(ScalarTemplate, TheConesNetRollsIntoItsFrustum)
{
    const ScalarTable* t = table_named("m140");
    if (!t)
        GTEST_SKIP() << "no table m140 is built in";
    double l = 299792.456 / 10368;
    for (double sheet : {0.0, 0.5}) {
        SCOPED_TRACE(sheet);
        ScalarParts p = scalar_parts(t->design, l, sheet);
        double s = sheet > 0 ? sheet : t->design.wall * l;
        ASSERT_TRUE(p.cone);
        // The middle of the sheet, measured along a radius: the wall stands
        // s / cos(flare) out from its inside there.
        double r1 = t->design.D * l / 2, r2 = t->design.M * l / 2, length = t->design.L * l;
        double radial = s * std::hypot(length, r2 - r1) / length;
        double m1 = r1 + radial / 2, m2 = r2 + radial / 2;
        // Rolled, the net's arcs close into the two circles and its straight
        // edges run the cone's slant height.
        EXPECT_NEAR(p.net_angle / 360 * 2 * pi * p.net_outer, 2 * pi * m2, 1e-9);
        EXPECT_NEAR(p.net_angle / 360 * 2 * pi * p.net_inner, 2 * pi * m1, 1e-9);
        EXPECT_NEAR(p.net_outer - p.net_inner, std::hypot(length, m2 - m1), 1e-9);
        // The tube runs from the throat to the launcher's short, its own
        // distance behind the table's probe (not the model's closed end),
        // the rings' walls each round the middle of its sheet.
        LauncherGuide guide;
        guide.family = GuideFamily::circular;
        guide.D = t->design.D * l;
        Launcher launcher;
        ASSERT_FALSE(design_launcher(shipped_launcher_tables(), guide, 10368, LauncherConnector{}, launcher));
        EXPECT_NEAR(p.tube_length, (*t->design.launch - t->design.L) * l + launcher.from_short, 1e-6);
        EXPECT_LT(p.tube_length, (*t->design.tube_closed - t->design.L) * l);
        EXPECT_NEAR(p.tube_wrap, pi * (t->design.D * l + s), 1e-6);
        ASSERT_EQ(p.walls.size(), 3u);
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(p.walls[k - 1].wrap, pi * (t->design.ring_inside(k) * l + s), 1e-6) << "ring " << k;
        EXPECT_NEAR(p.plate_outside, t->design.outside() * l - 2 * t->design.wall * l + 2 * s, 1e-9);
        EXPECT_NEAR(p.cap, t->design.D * l + 2 * s, 1e-9);
    }
}

TEST(ScalarTemplate, RendersItsPartsFullSize)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    const ScalarTable* t = table_named("m140r4");
    if (!t)
        GTEST_SKIP() << "no table m140r4 is built in";
    TempFolder folder("scalar_template");
    ProgramRun run = run_quelmir(tv_round + " -o tv.PS", folder.path);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.out.find("CHOSEN: scalar feed, design m140r4"), std::string::npos) << run.out;
    ScalarParts p = scalar_parts(t->design, 299792.456 / 10368);
    std::string path = folder.path + "/tv.PS";
    ASSERT_TRUE(rendered_cleanly(ghostscript_bbox(path)));
    std::vector<Raster> pages = ghostscript_raster(path, dpi, 2300, 6000);
    // The parts on pages that each fit a sheet, then the report's facts.
    ASSERT_GE(pages.size(), 3u);
    std::vector<double> runs = part_runs(pages, px_per_mm);
    EXPECT_TRUE(has_run(runs, p.tube_wrap + p.overlap)) << "tube wrap " << p.tube_wrap;
    for (const ScalarParts::Wall& w : p.walls)
        EXPECT_TRUE(has_run(runs, w.piece() + p.overlap)) << "wall " << w.piece();
    EXPECT_TRUE(has_run(runs, 100)) << "100 mm bar";
    EXPECT_TRUE(has_run(runs, 101.6)) << "4 inch bar";
    std::string ps = read_file(path);
    for (const char* words : {"(Template for scalar feed m140r4 for 10368 MHz)", "2. Cone: arcs ", "3. Ring 1's wall",
                              "6. Ring 4's wall", "7. Back plate: ", "8. End disc: ", "(Phase centre 3.3 mm behind",
                              "Set-back s of the rings' openings behind the mouth = 0.0 mm"})
        EXPECT_NE(ps.find(words), std::string::npos) << words;
    EXPECT_FALSE(read_file(folder.path + "/tv.pdf").empty());
}

// `pattern` reads the template as the table's feed: on a centre-fed dish
// of f/D 0.77 it gives the figure of the generator's own integration
// (m140r4.efficiency.txt: 75.86 % with the feed at its best place).
TEST(ScalarTemplate, PatternReadsItAsTheTablesFeed)
{
    if (!table_named("m140r4"))
        GTEST_SKIP() << "no table m140r4 is built in";
    TempFolder folder("scalar_pattern");
    ASSERT_EQ(run_quelmir(tv_round + " -o tv.PS", folder.path).status, 0);
    ProgramRun r = run_quelmir("pattern tv.PS --fd 0.77", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("PATTERN OF SCALAR FEED m140r4 FOR 10368 MHz"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(its far field from the design's full-wave table"), std::string::npos) << r.out;
    std::size_t at = r.out.find("Aperture efficiency (their product) = ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NEAR(std::atof(r.out.c_str() + at + 38), 75.86, 0.15) << r.out;

    // simulate models the designs it carries (tests/fullwave's model
    // tests); one of another name it refuses before any work.
    std::string text = read_file(folder.path + "/tv.PS");
    const std::string title = "% Template for scalar feed m140r4 ";
    ASSERT_NE(text.find(title), std::string::npos);
    text.replace(text.find(title), title.size(), "% Template for scalar feed m999 ");
    std::ofstream(folder.path + "/m999.PS", std::ios::binary) << text;
    ProgramRun sim = run_quelmir("simulate m999.PS --mesh quick", folder.path);
    EXPECT_EQ(sim.status, 1);
    EXPECT_NE(sim.err.find("m999.PS: a scalar feed's template of a design this program does not carry"),
              std::string::npos)
        << sim.err;

    EXPECT_FALSE(read_scalar_template("%! PostScript\n% Template for scalar feed m999 for 10368 MHz\n"));
    EXPECT_FALSE(read_scalar_template("%! PostScript\n% Template for choke-ring feed m140 for 10368 MHz\n"));
    std::optional<SampledFeed> f = read_scalar_template("%! PostScript\n% Template for scalar feed m140r4 for 5760 MHz\r\n");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->freq, 5760);
    EXPECT_NEAR(f->pattern.wavelength, 299792.456 / 5760, 1e-9);
}

}  // namespace
