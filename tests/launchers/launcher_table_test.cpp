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
// did not settle (the model gone unstable) reads off |S11| well above 1,
// up to 18; no such row may stand in a pin diameter the program uses.
TEST(LauncherTable, ShippedTablesReflectNoMoreThanTheySend)
{
    const std::vector<LauncherTable>& tables = shipped_launcher_tables(nullptr);
    ASSERT_FALSE(tables.empty());
    for (const LauncherTable& t : tables) {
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
