// The standard rectangular guides a horn is built on when the builder
// gives none, the circular ones the open waveguide is sized on, and the
// plain refusal where none serves. The margins are worked here from the
// cut-off frequencies themselves: TE10 at c / 2a, TE20 at c / a, TE01 at
// c / 2b, a circular guide's TE11 and TM01 from the Bessel zeros.
#include "feeds/standard_guides.h"

#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

namespace {

constexpr double light = 299792456.0;  // m/s

double cutoff_mhz(double wavelength_mm) { return light / (wavelength_mm * 1000.0); }
double wavelength_of(double mhz) { return light / (mhz * 1000.0); }
double te11_wavelength(double dia) { return 3.14159265 * dia / 1.84118; }
double tm01_wavelength(double dia) { return 3.14159265 * dia / 2.40483; }

TEST(StandardGuides, TheBandsFromUhfToMillimetreWavesEachGetAGuideThatServesAcrossTwoPercent)
{
    const struct {
        double mhz;
        const char* name;
    } cases[] = {
        {902, "WR-975"},   {1200, "WR-770"},   {1296, "WR-650"},  {1400, "WR-650"},  {2304, "WR-340"},
        {3400, "WR-284"},  {5760, "WR-159"},   {10368, "WR-90"},  {24048, "WR-34"},  {47088, "WR-19"},
        {76032, "WR-12"},  {122250, "WR-8"},
    };
    for (const auto& c : cases) {
        std::optional<StandardGuide> g = standard_guide(wavelength_of(c.mhz));
        ASSERT_TRUE(g) << c.mhz;
        EXPECT_STREQ(g->name, c.name) << c.mhz;
    }
    // Every frequency from 902 to 122250 MHz, one in a hundred steps of
    // the octave: TE10 5 % above cut-off at -2 %, TE20 and TE01 cut off at +2 %.
    for (double mhz = 902; mhz <= 122250; mhz *= std::pow(2.0, 0.01)) {
        std::optional<StandardGuide> g = standard_guide(wavelength_of(mhz));
        ASSERT_TRUE(g) << mhz;
        EXPECT_GE(0.98 * mhz, 1.05 * cutoff_mhz(2 * g->H)) << mhz << " " << g->name;
        EXPECT_LT(1.02 * mhz, cutoff_mhz(g->H)) << mhz << " " << g->name;
        EXPECT_LT(1.02 * mhz, cutoff_mhz(2 * g->E)) << mhz << " " << g->name;
    }
    EXPECT_FALSE(standard_guide(wavelength_of(250)));
    EXPECT_FALSE(standard_guide(wavelength_of(150000)));
    EXPECT_EQ(no_standard_guide(wavelength_of(150000)),
              "no standard rectangular waveguide serves 150000 MHz (WR-2300 to WR-8 serve 275 to 144642 MHz)");
}

TEST(StandardGuides, ACircularGuideServesBetweenTe11sMarginAndTm01)
{
    // TE11 cuts off at pi D / 1.8412, TM01 at pi D / 2.4048.
    double least = 1.05 * 1.02 / te11_wavelength(1), most = 1 / (1.02 * tm01_wavelength(1));
    EXPECT_NEAR(circular_guide_least(), least, 0.001);
    EXPECT_NEAR(circular_guide_most(), most, 0.001);
    EXPECT_FALSE(circular_guide_serves(0.62, 1.0));
    EXPECT_TRUE(circular_guide_serves(0.63, 1.0));
    EXPECT_TRUE(circular_guide_serves(0.75, 1.0));
    EXPECT_FALSE(circular_guide_serves(0.76, 1.0));
}

// The feed command on the bands where the old table had no guide, or an
// overmoded one, and the builder's own guide held to the same rule.
TEST(StandardGuides, FeedBuildsOnAServingGuideOrSaysWhyNot)
{
    TempFolder folder("feed_guides");
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"feed --freq 1296 --diameter 3000 --fd 0.45", 0, "\npyramidal horn   mouth "},
        {"feed --freq 902 --diameter 3000 --fd 0.45", 0, "open waveguide "},
        {"feed --freq 47088 --diameter 600 --fd 1.0", 0, "Waveguide H-plane inside = 4.78 mm"},
        {"feed --freq 150000 --diameter 600 --fd 0.45", 0,
         "pyramidal horn: no standard rectangular waveguide serves 150000 MHz"},
        {"feed --freq 7000 --diameter 900 --fd 0.6 --guide-h 22.86 --guide-e 10.16", 1,
         "less than 5 % above its cutoff at 2 % below the frequency: its H-plane width must be at least 0.536"},
        {"feed --freq 12500 --diameter 900 --fd 0.6 --guide-h 22.86 --guide-e 15", 1,
         "carries TE01 as well at 2 % above the frequency"},
        {"feed --freq 14500 --diameter 900 --fd 0.6 --guide-h 22.86 --guide-e 10.16", 1,
         "carries TE20 as well at 2 % above the frequency"},
        {"feed --freq 5760 --diameter 900 --fd 0.6 --guide-dia 31.2", 1,
         "less than 5 % above its cutoff at 2 % below the frequency: its diameter must be at least 0.628"},
        {"feed --freq 10368 --diameter 900 --fd 0.6 --guide-dia 22", 1, "carries TM01 as well"},
    };
    for (const auto& c : cases) {
        ProgramRun r = run_quelmir(c.args, folder.path);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.args << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.find("0.00 mm"), std::string::npos) << c.args << "\n" << r.out;
    }
}

// The open waveguide the feed sizes itself stays clear of both cut-offs
// across the band (31.2 mm at 5760 MHz was 2 % above TE11's).
TEST(StandardGuides, TheOpenWaveguideKeepsItsMarginAcrossTheBand)
{
    TempFolder folder("feed_open_guide");
    for (const char* args : {"feed --freq 5760 --diameter 400 --fd 0.3", "feed --freq 5760 --diameter 900 --fd 0.3",
                             "feed --freq 902 --diameter 3000 --fd 0.45"}) {
        ProgramRun r = run_quelmir(args, folder.path);
        ASSERT_EQ(r.status, 0) << args << "\n" << r.err;
        std::smatch m;
        std::string out = r.out;
        ASSERT_TRUE(std::regex_search(out, m, std::regex("open waveguide +inside ([0-9.]+) mm"))) << out;
        double dia = std::stod(m[1]);
        double mhz = std::stod(std::string(args).substr(11));
        EXPECT_GE(0.98 * mhz, 1.05 * cutoff_mhz(te11_wavelength(dia))) << args;
        EXPECT_LT(1.02 * mhz, cutoff_mhz(tm01_wavelength(dia))) << args;
    }
}

}  // namespace
