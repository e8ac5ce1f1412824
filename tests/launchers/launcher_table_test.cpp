// The launcher tables: their interpolation on a table whose values are a
// polynomial it must reproduce between the nodes, the refusals of a bad
// table, and the shipped designs files recomputed from the shipped tables
// by the program's own search (the FDTD is not run).
#include "launchers/launcher_design.h"
#include "launchers/launcher_table.h"

#include "support/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

// Cubic in L, s and f and linear in log d: what four-point Lagrange in L,
// s, f and three-point in log d give back exactly.
std::complex<double> poly(double d, double L, double s, double f)
{
    const double ld = std::log(d);
    return {0.1 + 0.3 * L * L * L - 0.2 * s * s + 0.05 * ld * f, 0.2 * f * f * f - L * s + 0.01 * ld};
}

std::string fixture_table(bool with_family = true, bool short_row = false)
{
    std::ostringstream os;
    os.precision(10);
    if (with_family)
        os << "#: family rect\n";
    os << "#: connector sma\n#: ptfe-over-pin 3.2283\n#: b-over-a 0.45\n#: frequencies 0.6 0.7 0.8 0.9 1.0\n";
    for (double d : {0.02, 0.05, 0.1})
        for (double L : {0.1, 0.2, 0.3, 0.4, 0.5})
            for (double s : {0.1, 0.2, 0.3, 0.4, 0.5}) {
                os << d << " " << L << " " << s;
                for (double f : {0.6, 0.7, 0.8, 0.9, 1.0})
                    os << " " << poly(d, L, s, f).real() << " " << poly(d, L, s, f).imag();
                if (short_row)
                    return os.str() + "\n";
                os << "\n";
            }
    return os.str();
}

TEST(LauncherTable, InterpolatesBetweenTheNodes)
{
    LauncherTable table;
    Status refused = read_launcher_table("fixture", fixture_table(), table);
    ASSERT_FALSE(refused) << refused->reason;
    EXPECT_EQ(table.d.size(), 3u);
    struct Point {
        double d, L, s, f;
    };
    for (Point p : {Point{0.02, 0.1, 0.1, 0.6}, Point{0.033, 0.27, 0.41, 0.73}, Point{0.1, 0.5, 0.5, 1.0},
                    Point{0.07, 0.12, 0.49, 0.95}}) {
        std::complex<double> got = table.at(p.d, p.L, p.s, p.f), want = poly(p.d, p.L, p.s, p.f);
        EXPECT_NEAR(got.real(), want.real(), 1e-9) << p.d << " " << p.L << " " << p.s << " " << p.f;
        EXPECT_NEAR(got.imag(), want.imag(), 1e-9) << p.d << " " << p.L << " " << p.s << " " << p.f;
    }
}

// A sweep stopped part way through a pin diameter: the pins it finished
// serve as before, and the unfinished one is not interpolated across.
TEST(LauncherTable, LeavesOutAPinDiameterWhoseGridIsNotWhole)
{
    std::string text = fixture_table();
    text += "0.2 0.1 0.1 0.9 0 0.9 0 0.9 0 0.9 0 0.9 0\n0.2 0.2 0.1 0.9 0 0.9 0 0.9 0 0.9 0 0.9 0\n";
    LauncherTable table;
    Status refused = read_launcher_table("stopped", text, table);
    ASSERT_FALSE(refused) << refused->reason;
    ASSERT_EQ(table.d.size(), 3u);
    EXPECT_EQ(table.d.back(), 0.1);
    EXPECT_FALSE(table.inside_d(0.15));
    std::complex<double> got = table.at(0.1, 0.2, 0.3, 0.8), want = poly(0.1, 0.2, 0.3, 0.8);
    EXPECT_NEAR(std::abs(got - want), 0, 1e-9);
}

// A run that hit the engine's step limit before its field died away leaves
// a row of nonsense, a reflection above 1 somewhere: here 1.5 at one
// frequency and none at all the others, which alone would read as a perfect
// launcher over the whole band. No design is taken where the interpolation
// leans on such a row; the true optimum (L 0.3, s 0.4, a match at f0 and 20
// dB up to +15.9 %, the reflection rising with f) is found instead.
TEST(LauncherTable, TakesNoDesignFromARunThatDidNotSettle)
{
    auto s11 = [](double L, double s, double f) { return std::complex<double>(0.5 * (L - 0.3) + 0.9 * (f - 0.7), 0.5 * (s - 0.4)); };
    const std::vector<double> grid = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}, freqs = {0.6, 0.7, 0.8, 0.9, 1.0};
    std::ostringstream os;
    os.precision(10);
    os << "#: family circ\n#: connector sma\n#: ptfe-over-pin 3.2283\n#: frequencies 0.6 0.7 0.8 0.9 1.0\n";
    for (double d : {0.02, 0.05, 0.1})
        for (double L : grid)
            for (double s : grid) {
                os << d << " " << L << " " << s;
                const bool unsettled = d == 0.05 && L == 0.7 && s == 0.7;
                for (double f : freqs) {
                    std::complex<double> v = unsettled ? std::complex<double>(f == 1.0 ? 1.5 : 0.0, 0) : s11(L, s, f);
                    os << " " << v.real() << " " << v.imag();
                }
                os << "\n";
            }
    LauncherTable table;
    Status refused = read_launcher_table("unsettled", os.str(), table);
    ASSERT_FALSE(refused) << refused->reason;
    EXPECT_EQ(std::count(table.unsure.begin(), table.unsure.end(), 1), 1);
    EXPECT_TRUE(std::isinf(table.return_loss(0.05, 0.7, 0.7, 0.7)));
    EXPECT_FALSE(table.leans_on_unsure(0.05, 0.4, 0.4));
    LauncherDesign design = best_launcher(table, 0.05, 0.7);
    EXPECT_NEAR(design.L, 0.3, 0.0011);
    EXPECT_NEAR(design.s, 0.4, 0.0011);
    EXPECT_GT(design.return_loss, 40);
    ASSERT_TRUE(design.band_hi);
    EXPECT_NEAR(*design.band_hi, 1 + 0.1 / 0.9 / 0.7, 0.0011);
}

// A table all of whose runs near the guide did not settle gives no design
// (not a return loss of minus infinity dB).
TEST(LauncherTable, NoSettledRunNearTheGuideIsNoDesign)
{
    std::ostringstream os;
    os << "#: family circ\n#: connector sma\n#: ptfe-over-pin 3.2283\n#: frequencies 0.6 0.7 0.8 0.9 1.0\n";
    for (double d : {0.02, 0.05, 0.1})
        for (double L : {0.1, 0.2, 0.3, 0.4, 0.5})
            for (double s : {0.1, 0.2, 0.3, 0.4, 0.5}) {
                os << d << " " << L << " " << s;
                for (int f = 0; f < 5; ++f)
                    os << " 1.5 0";
                os << "\n";
            }
    LauncherTable table;
    Status refused = read_launcher_table("circ-sma", os.str(), table);
    ASSERT_FALSE(refused) << refused->reason;
    LauncherGuide guide;
    guide.family = GuideFamily::circular;
    guide.D = 25.4;  // the SMA pin 0.05 of it
    Launcher l;
    Status none = design_launcher({table}, guide, 299792.456 / (25.4 / 0.8), LauncherConnector{}, l);
    ASSERT_TRUE(none);
    EXPECT_NE(none->reason.find("holds no settled run near this guide"), std::string::npos) << none->reason;
}

TEST(LauncherTable, RefusesATableItCannotRead)
{
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {fixture_table(false), "no guide family"},
        {fixture_table() + "0.02 0.1 0.1 0.5 0.5 0.5\n", "a row that is not d, L, s and a complex value per frequency"},
        {fixture_table(true, true), "too few complete rows"},
    };
    for (const auto& c : cases) {
        LauncherTable t;
        Status refused = read_launcher_table("x", c.text, t);
        ASSERT_TRUE(refused) << c.why;
        EXPECT_EQ(refused->reason, c.why);
        EXPECT_EQ(refused->status, exit_bad_data);
    }
}

// A launcher is passive: it reflects no more than it is sent. A run that
// did not settle (in a tube with the thickest pins the model goes
// unstable) reads off |S11| well above 1, up to 18, and noise where it
// stays below; the plain-pin tables hold settled runs only, so no such row
// stands in a pin diameter they serve. (The top-hat table's search steers
// round its unsure rows instead.)
TEST(LauncherTable, ShippedPlainPinTablesReflectNoMoreThanTheySend)
{
    const std::vector<LauncherTable>& tables = shipped_launcher_tables(nullptr);
    ASSERT_FALSE(tables.empty());
    for (const LauncherTable& t : tables) {
        if (t.top_hat())
            continue;
        double worst = 0;
        for (std::complex<double> v : t.s11)
            worst = std::max(worst, std::abs(v));
        EXPECT_LE(worst, 1.01) << t.name;
    }
}

// Every designs file beside the shipped tables, recomputed: the same
// probe (to 0.002 wavelength), return loss (0.1 dB) and band (0.002 f0).
TEST(LauncherTable, ShippedDesignsComeBackFromTheTables)
{
    std::vector<std::string> problems;
    const std::vector<LauncherTable>& tables = shipped_launcher_tables(&problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_FALSE(tables.empty());
    const std::string folder = std::string(QUELMIR_TEST_DATA) + "/../share/launchers/";
    int rows = 0;
    for (const LauncherTable& t : tables) {
        std::string text = read_file(folder + t.name + ".designs.txt");
        ASSERT_FALSE(text.empty()) << t.name;
        for (const std::string& line : lines_of(text)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream in(line);
            double d, x0, L, s, s_g, rl, lo, hi;
            ASSERT_TRUE(in >> d >> x0 >> L >> s >> s_g >> rl >> lo >> hi) << line;
            LauncherDesign got = best_launcher(t, d, x0);
            EXPECT_NEAR(got.L * x0, L, 0.002) << t.name << ": " << line;
            EXPECT_NEAR(got.s * x0, s, 0.002) << t.name << ": " << line;
            EXPECT_NEAR(got.return_loss, rl, 0.1) << t.name << ": " << line;
            if (lo > 0) {
                ASSERT_TRUE(got.band_lo && got.band_hi) << t.name << ": " << line;
                EXPECT_NEAR(*got.band_lo, lo, 0.002) << t.name << ": " << line;
                EXPECT_NEAR(*got.band_hi, hi, 0.002) << t.name << ": " << line;
            } else {
                EXPECT_FALSE(got.band_lo) << t.name << ": " << line;
            }
            ++rows;
        }
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
