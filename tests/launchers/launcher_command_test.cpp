// `quelmir launcher` as a builder runs it: the designs for the guides and
// bands amateurs use, the warnings near cut-off and where a second mode
// travels, the refusals and their status, the drilling template rendered
// by Ghostscript and measured on the page, and the launcher on a feed
// template's companions.
#include "support/ghostscript.h"
#include "support/ink_runs.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>

namespace {

// The figure before `unit` after `label` in the report, or NaN.
double figure_after(const std::string& out, const std::string& label, const std::string& unit = " mm")
{
    std::size_t at = out.find(label);
    if (at == std::string::npos)
        return NAN;
    std::smatch m;
    std::string rest = out.substr(at + label.size());
    if (!std::regex_search(rest, m, std::regex("(-?[0-9]+(\\.[0-9]+)?)" + unit)))
        return NAN;
    return std::atof(m[1].str().c_str());
}

struct Guide {
    const char* args;
    double hole;          // mm
    double length;        // mm, from the inside wall
    double from_short;    // mm
    double return_loss;   // dB at the centre
    double band_lo, band_hi;  // MHz
};

void PrintTo(const Guide& g, std::ostream* os) { *os << g.args; }

class LauncherGuides : public testing::TestWithParam<Guide> {};

TEST_P(LauncherGuides, GiveTheProbeAndItsBand)
{
    const Guide& g = GetParam();
    TempFolder folder("launcher_guides");
    ProgramRun r = run_quelmir(std::string("launcher ") + g.args, folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NEAR(figure_after(r.out, "Hole "), g.hole, 0.005) << r.out;
    EXPECT_NEAR(figure_after(r.out, ") "), g.length, 0.005) << r.out;
    EXPECT_NEAR(figure_after(r.out, "its axis "), g.from_short, 0.005) << r.out;
    EXPECT_NEAR(figure_after(r.out, "Return loss ", " dB"), g.return_loss, 0.05) << r.out;
    EXPECT_NEAR(figure_after(r.out, "or better from ", " MHz"), g.band_lo, 0.5) << r.out;
    EXPECT_NEAR(figure_after(r.out, " MHz to ", " MHz"), g.band_hi, 0.5) << r.out;
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
}

const Guide guides[] = {
    {"--freq 10368 --guide-h 22.86 --guide-e 10.16", 4.10, 5.88, 5.67, 34.6, 9570, 11187},
    {"--freq 5760 --guide-h 34.85 --guide-e 15.80", 4.10, 10.11, 9.62, 36.4, 5432, 6106},
    {"--freq 24048 --guide-h 10.668 --guide-e 4.318", 4.10, 2.36, 2.92, 23.6, 20345, 28088},
    {"--freq 10368 --guide-dia 20.5", 4.10, 6.52, 11.28, 32.3, 9072, 11374},
    {"--freq 1296 --guide-h 165.1 --guide-e 82.55", 10.20, 47.71, 42.60, 36.0, 1238, 1354},
    {"--freq 5760 --guide-h 34.85 --guide-e 15.80 --connector n", 10.20, 8.99, 9.60, 34.6, 5201, 6324},
    {"--freq 3400 --guide-h 58.17 --guide-e 29.08", 10.20, 16.40, 16.17, 35.2, 3169, 3635},
    // N in the tubes of the 1296 MHz choke feeds and of the 2304 MHz cans.
    {"--freq 1296 --guide-dia 165", 10.20, 53.30, 93.56, 33.9, 1165, 1350},
    {"--freq 2304 --guide-dia 90", 10.20, 28.62, 51.12, 28.7, 2067, 2504},
};

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherGuides, testing::ValuesIn(guides));

// --top-hat: the pin ending in a disc as wide as the PTFE, a quarter of it
// thick, from the top-hat tables; L is to the disc's top face.
const Guide hat_guides[] = {
    {"--freq 10368 --guide-h 22.86 --guide-e 10.16 --top-hat", 4.10, 4.41, 8.92, 21.9, 7589, 12442},
    {"--freq 5760 --guide-h 34.85 --guide-e 15.80 --top-hat", 4.10, 7.04, 12.58, 27.0, 5167, 6376},
};

INSTANTIATE_TEST_SUITE_P(TopHat, LauncherGuides, testing::ValuesIn(hat_guides));

TEST(Launcher, ATopHatSaysWhatItIsAndADiscOfThePtfesSize)
{
    TempFolder folder("launcher_hat");
    ProgramRun r = run_quelmir("launcher --freq 10368 --guide-h 22.86 --guide-e 10.16 --top-hat", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Probe launcher: SMA panel jack with a top-hat probe in a 22.86 mm x 10.16 mm rectangular "
                          "guide, at 10368 MHz\n  Probe (pin 1.27 mm) ",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find(" mm long from the inside wall to the disc's top face,\n"
                         "  with a disc (top hat) 4.10 mm across and 1.02 mm thick at its end;\n  its axis "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("(openEMS FDTD, rect-sma-hat), interpolated; a top-hat probe.\n  A top hat's match is broad "
                         "and shallow, near 20 dB across the band"),
              std::string::npos)
        << r.out;
    // In inches the disc is the same disc.
    ProgramRun in = run_quelmir("launcher --freq 10368 --guide-h 0.9 --guide-e 0.4 --inches --top-hat", folder.path);
    ASSERT_EQ(in.status, 0) << in.err;
    EXPECT_NE(in.out.find("with a disc (top hat) 0.161 in across and 0.040 in thick at its end;"), std::string::npos)
        << in.out;
}

// An SMA pin a little beyond its table's pins (under a tenth) is taken,
// its design extrapolated and said so, where no connector's table holds
// the guide: the 18.5 mm open guide at 10368 MHz (0.069 of it) and a 38 mm
// tube at 5760 MHz (0.033), each checked by a direct run within 1 % of its
// band. Further out none is given.
TEST(Launcher, APinALittleBeyondItsTableIsExtrapolatedAndSaysSo)
{
    TempFolder folder("launcher_beyond");
    struct Case {
        const char* guide;
        double length, from_short, return_loss;
    };
    for (Case c : {Case{"--freq 10368 --guide-dia 18.5", 5.83, 10.40, 51.5}, Case{"--freq 5760 --guide-dia 38", 12.35, 22.04, 27.9}}) {
        SCOPED_TRACE(c.guide);
        ProgramRun r = run_quelmir(std::string("launcher ") + c.guide, folder.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("SMA panel jack"), std::string::npos) << r.out;
        EXPECT_NEAR(figure_after(r.out, ") "), c.length, 0.005) << r.out;
        EXPECT_NEAR(figure_after(r.out, "its axis "), c.from_short, 0.005) << r.out;
        EXPECT_NEAR(figure_after(r.out, "Return loss ", " dB"), c.return_loss, 0.05) << r.out;
        EXPECT_NE(r.out.find("of its table: the design is extrapolated"), std::string::npos) << r.out;
    }
    ProgramRun far = run_quelmir("launcher --freq 12000 --guide-dia 16", folder.path);
    EXPECT_EQ(far.status, 1) << far.out;
    EXPECT_NE(far.err.find("neither an SMA nor an N pin suits a guide of 16.00 mm diameter"), std::string::npos) << far.err;
}

TEST(Launcher, WarnsNearCutOffAndWhereASecondModeTravels)
{
    TempFolder folder("launcher_warnings");
    struct Case {
        const char* args;
        const char* warning;
    };
    for (Case c : {Case{"--freq 7400 --guide-h 22.86 --guide-e 10.16",
                        "Warning: near cut-off: 7400 MHz is within 15 % of the guide's cut-off, 6557 MHz"},
                   Case{"--freq 12700 --guide-h 22.86 --guide-e 10.16",
                        "Warning: TE20 travels from 13114 MHz, within 5 % above 12700 MHz"},
                   Case{"--freq 11800 --guide-dia 20.5", "Warning: the guide carries TM01 at 11800 MHz (its cut-off "
                                                         "11198 MHz)"}}) {
        ProgramRun r = run_quelmir(std::string("launcher ") + c.args, folder.path);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_NE(r.out.find(c.warning), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Launcher, RefusesWithOneLineAndItsStatus)
{
    TempFolder folder("launcher_refusals");
    struct Case {
        const char* args;
        int status;
        const char* err;
    };
    for (Case c : {
             Case{"--freq 10368", 2, "quelmir launcher: no guide: give --guide-h and --guide-e, or --guide-dia (see "
                                     "quelmir launcher --help)\n"},
             Case{"--freq 10368 --guide-h 22.86 --guide-e 10.16 --guide-dia 20", 2,
                  "quelmir launcher: a rectangular guide (--guide-h, --guide-e) or a circular one (--guide-dia), not "
                  "both (see quelmir launcher --help)\n"},
             Case{"--freq 10368 --guide-dia 20 --connector bnc", 2,
                  "quelmir launcher: --connector takes sma or n, not 'bnc' (see quelmir launcher --help)\n"},
             Case{"--guide-dia 20", 2, "quelmir launcher: --freq is needed (see quelmir launcher --help)\n"},
             Case{"--freq 10368 --guide-h 22.86 --guide-e 10.16 --connector n", 1,
                  "quelmir launcher: the N pin (3.04 mm) is 0.1330 of the guide's broad wall; its table holds 0.018 "
                  "to 0.110: try SMA\n"},
             Case{"--freq 6000 --guide-h 22.86 --guide-e 10.16", 1,
                  "quelmir launcher: the guide is cut off at 6000 MHz: its TE10 mode travels only above 6557 MHz\n"},
             // Where no top hat is tabled: said plainly, with the plain pin that serves.
             Case{"--freq 10368 --guide-dia 20.5 --top-hat", 1,
                  "quelmir launcher: no top-hat table for a circular guide (the top-hat tables: rect-sma-hat); a plain "
                  "pin serves this guide (leave out --top-hat): "},
             Case{"--freq 1296 --guide-h 165.1 --guide-e 82.55 --connector n --top-hat", 1,
                  "quelmir launcher: no top-hat table for a rectangular guide with N (the top-hat tables: "
                  "rect-sma-hat); a plain pin serves this guide (leave out --top-hat): "},
             Case{"--freq 1296 --guide-h 165.1 --guide-e 82.55 --connector sma --top-hat", 1,
                  "quelmir launcher: the SMA pin (1.27 mm) is 0.0077 of the guide's broad wall; its top-hat table "
                  "holds 0.035 to 0.065\n"},
             Case{"--freq 10368 --guide-h 22.86 --guide-e 10.16 --top-hat=yes", 2,
                  "quelmir launcher: --top-hat takes no value (see quelmir launcher --help)\n"},
         }) {
        ProgramRun r = run_quelmir(std::string("launcher ") + c.args, folder.path);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    ProgramRun help = run_quelmir("launcher --help", folder.path);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage:\n  quelmir launcher --freq MHZ", 0), 0u) << help.out;
}

// A template or companion that is not written whole is status 1, as for
// every command: a full device, a folder or a link in the PDF's place
// (the link and what it points at left as they were).
TEST(Launcher, ATemplateNotWrittenWholeIsStatusOne)
{
    TempFolder folder("launcher_unwritten");
    std::filesystem::create_directory(folder.path + "/folder.pdf");
    {
        std::ofstream(folder.path + "/kept") << "kept\n";
    }
    std::filesystem::create_symlink("kept", folder.path + "/linked.pdf");
    const struct {
        const char* output;
        const char* says;
    } cases[] = {
        {"/dev/full", " ERROR - could not write /dev/full: No space left on device \n"},
        {"folder.PS", "folder.pdf"},
        {"linked.PS", "linked.pdf: it is a symbolic link, which is left as it is"},
    };
    for (const auto& c : cases) {
        ProgramRun r = run_quelmir(std::string("launcher --freq 10368 --guide-dia 20.5 -o ") + c.output, folder.path);
        EXPECT_EQ(r.status, 1) << c.output << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.output << ": " << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path + "/linked.pdf"));
    std::ifstream kept(folder.path + "/kept");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept\n");
}

constexpr double dpi = 254;  // 10 pixels a millimetre
constexpr double px_per_mm = dpi / 25.4;

// The rows (mm from the page's top) with a horizontal ink run from `from`
// to `to` mm, to a stroke's width and a pixel.
std::vector<double> rows_with_run(const Raster& r, double from, double to)
{
    std::vector<double> rows;
    each_ink_run(r, [&](int row, int first, int end) {
        double a = first / px_per_mm, b = end / px_per_mm;
        if (std::fabs(a - from) < 0.6 && std::fabs(b - to) < 0.6)
            rows.push_back(row / px_per_mm);
    });
    return rows;
}

double middle(const std::vector<double>& rows) { return rows.empty() ? NAN : (rows.front() + rows.back()) / 2; }

// The middles of the lines those rows make, rows more than 0.2 mm apart
// starting another line.
std::vector<double> line_middles(const std::vector<double>& rows)
{
    std::vector<double> out;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= rows.size(); ++i)
        if (i == rows.size() || rows[i] - rows[i - 1] > 0.2) {
            out.push_back((rows[first] + rows[i - 1]) / 2);
            first = i;
        }
    return out;
}

TEST(Launcher, TheTemplateMeasuresTrueOnThePage)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    TempFolder folder("launcher_template");
    ProgramRun r = run_quelmir("launcher --freq 10368 --guide-h 22.86 --guide-e 10.16 -o probe.PS", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const double L = figure_after(r.out, ") "), s = figure_after(r.out, "its axis "), hole = 4.10;
    const std::string path = folder.path + "/probe.PS";
    ASSERT_TRUE(rendered_cleanly(ghostscript_bbox(path)));
    std::vector<Raster> pages = ghostscript_raster(path, dpi, 2100, 2970);
    ASSERT_EQ(pages.size(), 1u);
    // The short's face across the wall's top, 20 mm in and 22.86 mm long;
    // the crosshair's arm through the hole's centre, halfway across, 4 mm
    // beyond the hole each side; the hole's centre s below the short.
    const double left = 20, a = 22.86;
    double short_row = middle(rows_with_run(pages[0], left, left + a));
    double cross_row = middle(rows_with_run(pages[0], left + a / 2 - hole / 2 - 4, left + a / 2 + hole / 2 + 4));
    ASSERT_TRUE(std::isfinite(short_row) && std::isfinite(cross_row)) << short_row << " " << cross_row;
    EXPECT_NEAR(cross_row - short_row, s, 0.15);
    // The gauge: the pin's two edges from the inside wall's line, L long.
    std::vector<double> pin_edges = line_middles(rows_with_run(pages[0], left, left + L));
    ASSERT_EQ(pin_edges.size(), 2u) << L;
    EXPECT_NEAR(pin_edges.back() - pin_edges.front(), 1.27, 0.15);
    for (const char* companion : {"/probe.pdf"})
        EXPECT_FALSE(read_file(folder.path + companion).empty()) << companion;
}

// A top hat's gauge: the pin from the inside wall's line to the disc, the
// disc its thickness long and the PTFE's diameter across, its top face L
// from the wall.
TEST(Launcher, ATopHatsGaugeDrawsItsDiscAtTrueSize)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    TempFolder folder("launcher_hat_template");
    ProgramRun r =
        run_quelmir("launcher --freq 10368 --guide-h 22.86 --guide-e 10.16 --top-hat -o probe.PS", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const double L = figure_after(r.out, ") "), disc = 4.10, thick = 1.025, left = 20;
    EXPECT_NE(read_file(folder.path + "/probe.PS").find("to the disc"), std::string::npos);
    std::vector<Raster> pages = ghostscript_raster(folder.path + "/probe.PS", dpi, 2100, 2970);
    ASSERT_EQ(pages.size(), 1u);
    // The pin: two edges 1.27 mm apart from the inside wall's line to the
    // disc (lines of text hold short runs too, none in such a pair).
    std::vector<double> runs = line_middles(rows_with_run(pages[0], left, left + L - thick)), pin_edges;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i)
        if (std::fabs(runs[i + 1] - runs[i] - 1.27) < 0.2)
            pin_edges = {runs[i], runs[i + 1]};
    ASSERT_EQ(pin_edges.size(), 2u) << L << " " << testing::PrintToString(runs);
    // The disc: its two edges from there to L, the nearest to the pin.
    std::vector<double> disc_edges;
    for (double row : line_middles(rows_with_run(pages[0], left + L - thick, left + L)))
        if (std::fabs(row - (pin_edges.front() + pin_edges.back()) / 2) < 4)
            disc_edges.push_back(row);
    ASSERT_EQ(disc_edges.size(), 2u) << testing::PrintToString(disc_edges);
    EXPECT_NEAR(disc_edges.back() - disc_edges.front(), disc, 0.15);
    // The disc is centred on the pin.
    EXPECT_NEAR(disc_edges.front() + disc_edges.back(), pin_edges.front() + pin_edges.back(), 0.2);
}

// The page is laid out from the top that A4 and Letter share: from A4's
// top its title stood above a Letter sheet, cut off when printed there.
TEST(Launcher, ThePageStandsInsideA4AndLetter)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    TempFolder folder("launcher_letter");
    // The 165 mm can's probe stands 94 mm from its short: its gauge's words
    // go above the gauge and the bars beside it, so that its PDF too prints
    // on one sheet, the hole on no join.
    for (const char* guide : {"--freq 10368 --guide-h 22.86 --guide-e 10.16", "--freq 1296 --guide-h 165.1 --guide-e 82.55",
                              "--freq 1296 --guide-dia 165"}) {
        SCOPED_TRACE(guide);
        ProgramRun r = run_quelmir(std::string("launcher ") + guide + " -o probe.PS", folder.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("The template fits one sheet of A4: probe.pdf prints it at 100 %"), std::string::npos) << r.out;
        for (auto [width, height] : {std::pair{2100, 2970}, std::pair{2159, 2794}}) {
            std::vector<Raster> pages = ghostscript_raster(folder.path + "/probe.PS", dpi, width, height);
            ASSERT_EQ(pages.size(), 1u);
            int top = -1, bottom = -1, left = pages[0].width, right = -1;
            for (int row = 0; row < pages[0].height; ++row)
                for (int col = 0; col < pages[0].width; ++col)
                    if (pages[0].ink(col, row)) {
                        if (top < 0)
                            top = row;
                        bottom = row;
                        left = std::min(left, col);
                        right = std::max(right, col);
                    }
            ASSERT_GE(top, 0);
            EXPECT_GE(top / (dpi / 25.4), 10) << width << " x " << height;
            EXPECT_GE((pages[0].height - 1 - bottom) / (dpi / 25.4), 10) << width << " x " << height;
            // The widest guide's distance from the short stays on the sheet too.
            EXPECT_GE(left / (dpi / 25.4), 10) << width << " x " << height;
            EXPECT_GE((pages[0].width - 1 - right) / (dpi / 25.4), 5) << width << " x " << height;
        }
    }
}

// The probe line `launcher` gives for a guide.
std::string probe_line(const std::string& args, const std::string& folder)
{
    ProgramRun l = run_quelmir("launcher " + args, folder);
    const std::size_t at = l.out.find("Probe (pin");
    return at == std::string::npos ? "(no probe: " + l.err + ")" : l.out.substr(at, l.out.find('\n', at) - at);
}

// The feed's template keeps its PostScript; its companions carry the
// launcher as a page of its own, and the report gives it: the feed's own
// guide's, with the connector its pin suits (N in the 1296 MHz choke
// feed's tube).
TEST(Launcher, AFeedTemplatesCompanionsCarryItsLauncher)
{
    TempFolder folder("launcher_feed");
    const struct {
        const char* feed;
        const char* chosen;
        const char* launcher;
        const char* connector;
    } reports[] = {
        {"--freq 1296 --diameter 3000 --fd 0.4", "CHOSEN: choke-ring feed", "--freq 1296 --guide-dia 164.24", "N"},
    };
    for (const auto& c : reports) {
        ProgramRun f = run_quelmir(std::string("feed ") + c.feed, folder.path);
        ASSERT_EQ(f.status, 0) << c.feed << "\n" << f.err;
        EXPECT_NE(f.out.find(c.chosen), std::string::npos) << c.feed << "\n" << f.out;
        EXPECT_NE(f.out.find(std::string("\nLauncher (") + c.connector
                             + " panel jack; quelmir launcher draws its drilling template):\n  "
                             + probe_line(c.launcher, folder.path)),
                  std::string::npos)
            << c.feed << "\n" << f.out;
    }
    ProgramRun r = run_quelmir(
        "feed --freq 10368 --diameter 900 --fd 0.6 --guide-h 22.86 --guide-e 10.16 -o feed.PS --svg", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    ProgramRun l = run_quelmir("launcher --freq 10368 --guide-h 22.86 --guide-e 10.16", folder.path);
    const std::string probe = l.out.substr(l.out.find("Probe (pin"), l.out.find('\n', l.out.find("Probe (pin"))
                                                                       - l.out.find("Probe (pin"));
    EXPECT_NE(r.out.find("\nLauncher (SMA panel jack; quelmir launcher draws its drilling template):\n  " + probe),
              std::string::npos)
        << r.out;
    const std::string ps = read_file(folder.path + "/feed.PS"), svg = read_file(folder.path + "/feed.svg");
    // The feed's own template carries the report's launcher on its page of facts.
    EXPECT_NE(ps.find("(Launcher \\(SMA panel jack; quelmir launcher draws its drilling template\\):)"), std::string::npos);
    EXPECT_NE(svg.find("SMA panel jack in a 22.86 mm x 10.16 mm rectangular guide"), std::string::npos);
    EXPECT_NE(svg.find("Probe-length gauge"), std::string::npos);
}

}  // namespace
