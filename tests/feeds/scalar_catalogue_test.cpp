// The scalar feed as `feed` offers it: on the 80 x 73 cm TV dish above the
// best horn's full-wave 70.1 %, chosen where the builder's circular guide
// rules the rectangular horn out, built on its own guide with a note when
// the given one differs, and refused with why where it does not serve.
#include "feeds/scalar_catalogue.h"

#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const std::string tv_dish = "feed --freq 10368 --focal 480 --width 730 --height 800";

// The aperture efficiency, %, that the table row of `kind` gives (its last
// percentage before the gain), or -1 when the kind has no row.
double row_figure(const std::string& out, const std::string& kind)
{
    std::size_t at = out.find("\n" + kind + " ");
    if (at == std::string::npos)
        return -1;
    std::string row = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    std::size_t last = row.rfind(" %");
    std::size_t start = row.rfind(' ', last - 1);
    return std::atof(row.c_str() + start);
}

TEST(ScalarCatalogue, OnTheTvDishItBeatsTheBestHornsFullWaveFigure)
{
    if (shipped_scalars().empty())
        GTEST_SKIP() << "no scalar tables are built in";
    TempFolder folder("scalar_tv");
    ProgramRun r = run_quelmir(tv_dish, folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    double scalar = row_figure(r.out, "scalar feed");
    // The conical horn gives 70.1 % there in full wave; the scalar feed's
    // figure is its own full-wave table's on the offset reflector.
    EXPECT_GT(scalar, 70.1) << r.out;
    EXPECT_NEAR(scalar, 73.3, 0.05) << r.out;
    EXPECT_NE(r.out.find("4 rings to 89.6 mm (m140r4)"), std::string::npos) << r.out;

    // With a circular guide the pyramidal horn cannot serve, and the
    // scalar feed on its own guide is chosen, its rings listed.
    ProgramRun round = run_quelmir(tv_dish + " --guide-dia 20.53", folder.path);
    ASSERT_EQ(round.status, 0) << round.err;
    EXPECT_NE(round.out.find("CHOSEN: scalar feed, design m140r4, aperture efficiency 73.3 %"), std::string::npos)
        << round.out;
    EXPECT_NE(round.out.find("Ring 3's outer wall, inside diameter = 75.18 mm (2.600 wavelength)"), std::string::npos);
    EXPECT_NE(round.out.find("Ring 4's outer wall, inside diameter = 86.75 mm (3.000 wavelength)"), std::string::npos);
    EXPECT_NE(round.out.find("Cone's axial length L, guide to mouth = 28.92 mm"), std::string::npos);
    EXPECT_EQ(round.out.find("Note: the scalar feed is built on its design's own guide"), std::string::npos);
    ProgramRun near = run_quelmir(tv_dish + " --guide-dia 20.2", folder.path);
    EXPECT_NE(near.out.find("Note: the scalar feed is built on its design's own guide, 20.53 mm inside, in place of "
                            "the 20.20 mm given"),
              std::string::npos)
        << near.out;
}

TEST(ScalarCatalogue, SaysWhyItCannotServe)
{
    if (shipped_scalars().empty())
        GTEST_SKIP() << "no scalar tables are built in";
    const struct {
        const char* args;
        const char* why;
    } cases[] = {
        {"feed --freq 10368 --diameter 900 --fd 0.45", "  scalar feed: f/D 0.45 is outside its range, 0.50 to 0.90\n"},
        {"feed --freq 10368 --diameter 900 --fd 1.2", "  scalar feed: f/D 1.20 is outside its range, 0.50 to 0.90\n"},
        {"feed --freq 10368 --focal 300 --width 730 --height 800",
         "  scalar feed: f/D 0.47 (the offset dish's equivalent) is outside its range"},
        {"feed --freq 10368 --diameter 900 --fd 0.7 --guide-h 22.86 --guide-e 10.16",
         "  scalar feed: it is a circular waveguide, and yours is rectangular\n"},
        {"feed --freq 10368 --diameter 900 --fd 0.7 --guide-dia 21.5",
         "  scalar feed: your waveguide is 0.744 wavelengths across; the checked designs need 0.71 (20.5 mm)\n"},
    };
    TempFolder folder("scalar_refusals");
    for (const auto& c : cases) {
        ProgramRun r = run_quelmir(c.args, folder.path);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_NE(r.out.find(c.why), std::string::npos) << c.args << "\n" << r.out;
    }
}

}  // namespace
