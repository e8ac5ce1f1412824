// The choke-ring feed's template as `quelmir feed -o` writes it, rendered
// by Ghostscript and measured on the page: the two wraps with their solder
// overlap, the back plate and its hole, the scale bars; and the page of
// facts that follows every feed template's parts.
#include "feeds/choke_catalogue.h"
#include "feeds/choke_template.h"

#include "support/ghostscript.h"
#include "support/ink_runs.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

namespace {

// The number that follows `key` in `text`, NaN where `key` is not there.
double number_after(const std::string& text, const std::string& key)
{
    std::size_t at = text.find(key);
    return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at + key.size(), nullptr);
}

constexpr double dpi = 254;  // 10 pixels a millimetre
constexpr double px_per_mm = dpi / 25.4;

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

// The chosen design's table, by the name the report gives.
const ChokeTable* chosen_table(const std::string& out)
{
    std::string name = out.substr(out.find(", design ") + 9);
    name = name.substr(0, name.find(','));
    for (const ChokeTable& t : shipped_chokes())
        if (t.design.name == name)
            return &t;
    return nullptr;
}

// The ink's least distance from each edge of a rendered page, mm: left,
// bottom, right, top.
std::array<double, 4> page_margins(const Raster& r)
{
    int left = r.width, right = -1, top = r.height, bottom = -1;
    for (int row = 0; row < r.height; ++row)
        for (int col = 0; col < r.width; ++col)
            if (r.ink(col, row)) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    return {left / px_per_mm, (r.height - 1 - bottom) / px_per_mm, (r.width - 1 - right) / px_per_mm,
            top / px_per_mm};
}

// The same, the least over the A4 pages it is rendered on.
std::array<double, 4> a4_margins(const std::string& path)
{
    std::array<double, 4> m = {1e9, 1e9, 1e9, 1e9};
    for (const Raster& r : ghostscript_raster(path, dpi, 2100, 2970)) {
        std::array<double, 4> page = page_margins(r);
        for (int i = 0; i < 4; ++i)
            m[i] = std::min(m[i], page[i]);
    }
    return m;
}

// The page of facts after the parts stands inside A4 and Letter alike, so
// that the PostScript prints on either as it is (on A4's height its title
// stood above a Letter sheet's top edge).
TEST(ChokeTemplate, TheFactsPageStandsInsideA4AndLetter)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    TempFolder folder("facts_page");
    ProgramRun run = run_quelmir("feed --freq 10368 --focal 480 --width 730 --height 800 -o feed.PS", folder.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string path = folder.path + "/feed.PS";
    for (auto [width, height] : {std::pair{2100, 2970}, std::pair{2159, 2794}}) {
        std::vector<Raster> pages = ghostscript_raster(path, dpi, width, height);
        ASSERT_FALSE(pages.empty());
        for (double margin : page_margins(pages.back()))
            EXPECT_GE(margin, 10) << width << " x " << height;
    }
}

// Every page of a feed's parts stands inside what A4 and Letter both
// print, so that the PDF too holds each page whole on one sheet: a
// choke-ring page of 172 x 275 mm fitted A4's paper but not what its
// sheet prints, and a scalar page of 429 mm was cut across three sheets,
// a ring's wall on a join.
TEST(ChokeTemplate, EveryPageOfPartsFitsOneSheetOfA4AndOfLetter)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    TempFolder folder("part_pages");
    for (const char* feed : {"--diameter 380 --fd 0.38", "--diameter 900 --fd 0.38",
                             "--focal 480 --width 730 --height 800 --guide-dia 20.53"}) {
        SCOPED_TRACE(feed);
        ProgramRun run = run_quelmir(std::string("feed --freq 10368 ") + feed + " -o parts.PS", folder.path);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("larger than"), std::string::npos) << run.out;
        const std::string path = folder.path + "/parts.PS";
        for (auto [width, height] : {std::pair{2100, 2970}, std::pair{2159, 2794}}) {
            std::vector<Raster> pages = ghostscript_raster(path, dpi, width, height);
            ASSERT_GE(pages.size(), 2u);
            for (std::size_t i = 0; i < pages.size(); ++i)
                for (double margin : page_margins(pages[i]))
                    EXPECT_GE(margin, 10) << "page " << i + 1 << " on " << width << " x " << height;
        }
    }
}

TEST(ChokeTemplate, RendersItsPartsFullSizeClearOfTheA4Edges)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    if (shipped_chokes().empty())
        GTEST_SKIP() << "no choke tables are shipped";
    TempFolder folder("choke_template");
    // The design's own walls, then a thinner sheet.
    for (const char* sheet : {"", " --sheet 0.5"}) {
        SCOPED_TRACE(sheet);
        ProgramRun run = run_quelmir(std::string("feed --freq 10368 --diameter 900 --fd 0.38 -o choke.PS") + sheet,
                                     folder.path);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_NE(run.out.find("CHOSEN: choke-ring feed, design "), std::string::npos) << run.out;
        const ChokeTable* table = chosen_table(run.out);
        ASSERT_TRUE(table) << run.out;
        double wavelength = 299792.456 / 10368;
        double t = *sheet ? 0.5 : table->design.wall * wavelength;
        ChokeParts parts = choke_parts(table->design, wavelength, *sheet ? 0.5 : 0);
        // A wrap follows the middle of its sheet; the hole and the end
        // disc are the tube's outside.
        EXPECT_NEAR(parts.tube_wrap, 3.14159265 * (table->design.D * wavelength + t), 1e-6);
        EXPECT_NEAR(parts.wall_wrap, 3.14159265 * (table->design.ring_inside() * wavelength + t), 1e-6);
        EXPECT_NEAR(parts.plate_hole, table->design.D * wavelength + 2 * t, 1e-9);
        EXPECT_NEAR(parts.cap, parts.plate_hole, 1e-9);

        std::string path = folder.path + "/choke.PS";
        ASSERT_TRUE(rendered_cleanly(ghostscript_bbox(path)));
        // The parts, then the report's facts on a page of their own.
        std::vector<Raster> pages = ghostscript_raster(path, dpi, 2300, 3400);
        ASSERT_GE(pages.size(), 2u);
        std::vector<double> runs = part_runs(pages, px_per_mm);
        EXPECT_TRUE(has_run(runs, parts.tube_wrap + parts.overlap)) << "tube wrap " << parts.tube_wrap;
        // The ring's wall, 187 mm around, in two pieces that each fit A4.
        EXPECT_EQ(parts.wall_pieces, 2);
        EXPECT_TRUE(has_run(runs, parts.wall_wrap / 2 + parts.overlap)) << "wall piece " << parts.wall_wrap / 2;
        EXPECT_TRUE(has_run(runs, 100)) << "100 mm bar";
        EXPECT_TRUE(has_run(runs, 101.6)) << "4 inch bar";
        EXPECT_TRUE(std::any_of(pages.begin(), pages.end() - 1,
                                [&](const Raster& r) {
                                    return has_annulus(r, choke_page_margin, parts.plate_outside, parts.plate_hole);
                                }))
            << "plate " << parts.plate_outside << ", hole " << parts.plate_hole;
        // Every part and word 10 mm and more inside an A4 sheet (the ring's
        // strip ended 0.4 mm from its edge).
        for (double margin : a4_margins(path))
            EXPECT_GE(margin, 10) << path;

        // The sheet, the end disc, the set-back and the other dimensions
        // are on the page, and the PDF beside it prints the same at 100 %.
        std::string ps = read_file(path);
        EXPECT_NE(ps.find(*sheet ? "(Sheet 0.50 mm thick for every part \\(the design's walls are 1.45 mm\\))"
                                 : "(Sheet 1.45 mm thick for every part \\(the design's walls\\))"),
                  std::string::npos);
        EXPECT_NE(ps.find("4. End disc: "), std::string::npos);
        EXPECT_NE(ps.find("Set-back s of the ring's opening behind the waveguide's mouth"), std::string::npos);
        EXPECT_NE(ps.find("Phase centre"), std::string::npos);
        EXPECT_FALSE(read_file(folder.path + "/choke.pdf").empty());

        // The tube as built is closed at the launcher's short: the probe's
        // distance behind the mouth and the launcher's from the short add
        // up to the closed end the report gives and the tube's wrap is cut
        // to (the table's model closed it 2.9 mm farther back).
        double probe = number_after(run.out, "Probe (TE11 launched) behind the mouth = ");
        double from_short = number_after(run.out, "its axis ");
        double closed = number_after(run.out, "Tube closed behind the mouth = ");
        EXPECT_NEAR(closed, probe + from_short, 0.011) << run.out;
        EXPECT_NEAR(parts.tube_length, closed, 0.005);
        std::ostringstream wrap;
        wrap << std::fixed << std::setprecision(1) << "x " << closed << " mm, the mouth at the top edge";
        EXPECT_NE(ps.find(wrap.str()), std::string::npos) << wrap.str();
    }
}

}  // namespace

namespace {

// `pattern` reads the choke-ring template: the design the title names,
// its far field from the table, and the dish it lights as `feed` found
// (feed's figure less the ring's shadow, which pattern does not count).
TEST(ChokeTemplate, PatternReadsItAsTheTablesFeed)
{
    if (shipped_chokes().empty())
        GTEST_SKIP() << "no choke tables are shipped";
    TempFolder folder("choke_pattern");
    ProgramRun feed = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.38 -o choke.PS", folder.path);
    ASSERT_EQ(feed.status, 0) << feed.err;
    const ChokeTable* table = chosen_table(feed.out);
    ASSERT_TRUE(table);
    ProgramRun r = run_quelmir("pattern choke.PS --fd 0.38", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("PATTERN OF CHOKE-RING FEED " + table->design.name + " FOR 10368 MHz"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Waveguide inside diameter D = 20.53"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(its far field from the design's full-wave table"), std::string::npos) << r.out;
    ChokeFit fit = choke_fit(choke_pattern(*table->at(1.0)), 0.38);
    std::size_t at = r.out.find("Aperture efficiency (their product) = ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NEAR(std::atof(r.out.c_str() + at + 38), 100 * fit.dish.aperture, 0.15) << r.out;
    // The design's beam dips on its axis: the directivity given is the
    // axis's, and the peak is said, where the table's columns put it.
    ProgramRun table_run = run_quelmir("pattern choke.PS --table", folder.path);
    ASSERT_EQ(table_run.status, 0) << table_run.err;
    std::istringstream rows(table_run.out);
    double axis = 0, peak = -1e9, peak_angle = -1;
    for (std::string line; std::getline(rows, line);) {
        std::istringstream row(line);
        double angle, e, h, d45;
        if (line.empty() || line[0] == '#' || !(row >> angle >> e >> h >> d45))
            continue;
        if (angle == 0)
            axis = e;
        if (std::max({e, h, d45}) > peak) {
            peak = std::max({e, h, d45});
            peak_angle = angle;
        }
    }
    ASSERT_LT(axis, -1);
    double dBi = number_after(r.out, "Directivity = ");
    std::ostringstream said;
    said << std::fixed << std::setprecision(2) << "(on the axis, " << -axis << " dB below the beam's peak, "
         << std::setprecision(1) << dBi - axis << " dBi at " << std::setprecision(0) << peak_angle << " degrees in the ";
    EXPECT_NE(r.out.find(said.str()), std::string::npos) << said.str() << "\n" << r.out;
    ProgramRun plot = run_quelmir("pattern choke.PS -o plot.ps", folder.path);
    EXPECT_EQ(plot.status, 0) << plot.err;
    EXPECT_NE(read_file(folder.path + "/plot.ps").find("choke-ring feed"), std::string::npos);

    // Another title, or a design the program does not carry, is no choke template.
    EXPECT_FALSE(read_choke_template("%! PostScript\n% Template for 13.8 dBi pyramidal horn for 10368 MHz\n"));
    EXPECT_FALSE(read_choke_template("%! PostScript\n% Template for choke-ring feed h999 for 10368 MHz\n"));
    std::optional<SampledFeed> f =
        read_choke_template("%! PostScript\n% Template for choke-ring feed " + table->design.name + " for 5760 MHz\r\n");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->freq, 5760);
    EXPECT_NEAR(f->pattern.wavelength, 299792.456 / 5760, 1e-9);
}

}  // namespace
