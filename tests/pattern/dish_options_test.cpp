// The dish options as the commands take them: one table of dishes, each
// given to `pattern` and `simulate` (on a horn template for 10368 MHz) and
// to `feed` (at 10368 MHz), which must refuse it with the same line and
// status, or all take it; simulate refuses before its engine starts (a
// stand-in that only notes it was started). Beside it, the shared check on
// plain numbers.
#include "pattern/dish_options.h"

#include "support/engine_stand_in.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double wavelength = 299.792456 / 10.368;

struct DishCase {
    const char* dish;  // the dish's options, as typed after the template or the frequency
    int status;        // 0: taken
    const char* says;  // the refusal line after the command's name
};

const DishCase dish_cases[] = {
    {"--diameter 600 --fd 0.5", 0, ""},
    {"--diameter 600 --fd 0", 1, "the f/D must be from 0.2 to 3"},
    {"--diameter 600 --fd -0.4", 1, "the f/D must be from 0.2 to 3"},
    {"--diameter 600 --fd 0.1", 1, "the f/D must be from 0.2 to 3"},
    {"--diameter 600 --fd 1e300", 1, "the f/D must be from 0.2 to 3"},
    {"--diameter 0 --fd 0.4", 1, "the diameter must be larger than 0"},
    {"--diameter 50 --fd 0.4", 1, "the dish is less than 4 wavelengths across"},
    {"--diameter 1e308 --fd 0.4", 1, "the dish is more than 100,000 wavelengths across"},
    // 1e307 inches is past the largest double in mm: too large, not below 0.
    {"--inches --diameter 1e307 --fd 0.5", 1, "the dish is more than 100,000 wavelengths across"},
    {"--focal 480 --width 730 --height 800", 0, ""},
    // A negative clearance down to minus half the width: the centre-fed
    // dish seen as an offset one, which a flat rim (height = width) is too.
    {"--focal 480 --width 730 --clearance -365", 0, ""},
    {"--focal 480 --width 730 --height 730", 0, ""},
    {"--focal 0 --width 730", 1, "the offset dish's focal length and width must be larger than 0"},
    {"--focal 480 --width -730", 1, "the offset dish's focal length and width must be larger than 0"},
    // Once a gain of -1.27e+03 dBi.
    {"--focal 480 --width 1e-30", 1, "the dish is less than 4 wavelengths across"},
    {"--focal 1e300 --width 1e300", 1, "the dish is more than 100,000 wavelengths across"},
    {"--focal 1e300 --width 730", 1, "the dish subtends an angle beyond the f/D 0.2 to 3 of a centre-fed dish"},
    {"--inches --focal 1e308 --width 30", 1, "the focal length is too large to compute with"},
    {"--focal 480 --width 730 --height 700", 1, "the rim's large axis (--height) must be at least the width"},
    {"--focal 480 --width 730 --clearance -366", 1, "the clearance must be at least minus half the width"},
    {"--focal 1 --width 730", 1, "the rim reaches more than 150 degrees from the axis, round behind the focus"},
    {"--focal 1e-300 --width 730", 1, "the rim reaches more than 150 degrees from the axis"},
    {"--focal 480 --width 730 --clearance 1e300", 1, "the rim reaches more than 150 degrees from the axis"},
    {"--focal 480 --width 730 --aim 180", 1, "the aim must lie within 180 degrees of the axis"},
    {"--focal 480 --width 730 --aim -180", 1, "the aim must lie within 180 degrees of the axis"},
    {"--focal 480 --width 730 --aim 1e300", 1, "the aim must lie within 180 degrees of the axis"},
};

class DishOptionsCommands : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder("dish_options");
        engine_ = new EngineStandIn(folder_->path);
        ProgramRun made = run_quelmir("", folder_->path, "\nh\n10368\n22.86 10.16\n20\nn\ny\nWR-90 horn\nhorn.PS\nc\nq\n");
        ASSERT_EQ(made.status, 0);
    }
    static ProgramRun simulate(const std::string& dish) { return engine_->simulate("horn.PS --mesh quick " + dish); }
    static bool started() { return engine_->started(); }
    static void TearDownTestSuite()
    {
        delete engine_;
        delete folder_;
        folder_ = nullptr;
        engine_ = nullptr;
    }
    static TempFolder* folder_;
    static EngineStandIn* engine_;
};

EngineStandIn* DishOptionsCommands::engine_ = nullptr;
TempFolder* DishOptionsCommands::folder_ = nullptr;

TEST_F(DishOptionsCommands, PatternAndFeedTakeAndRefuseTheSameDishes)
{
    for (const DishCase& c : dish_cases) {
        for (const std::string command : {"pattern horn.PS", "feed --freq 10368"}) {
            std::string args = command + " " + c.dish;
            ProgramRun r = run_quelmir(args, folder_->path);
            EXPECT_EQ(r.status, c.status) << args << "\n" << r.err;
            if (c.status == 0) {
                EXPECT_EQ(r.err, "") << args;
                continue;
            }
            std::string name = command.substr(0, command.find(' '));
            EXPECT_EQ(r.out, "") << args;
            EXPECT_EQ(r.err.rfind("quelmir " + name + ": " + c.says, 0), 0u) << args << "\n" << r.err;
            EXPECT_EQ(lines_of(r.err).size(), 1u) << args << "\n" << r.err;
        }
    }
}

TEST_F(DishOptionsCommands, SimulateTakesAndRefusesThemAsWellBeforeItsEngineStarts)
{
    for (const DishCase& c : dish_cases) {
        std::string dish = c.dish;
        if (dish.find("--inches") != std::string::npos)
            continue;  // simulate's lengths are in mm
        ProgramRun r = simulate(dish);
        bool engine = started();
        if (c.status == 0) {
            EXPECT_TRUE(engine) << dish << "\n" << r.err;
            continue;
        }
        EXPECT_FALSE(engine) << dish;
        EXPECT_EQ(r.status, c.status) << dish << "\n" << r.err;
        EXPECT_EQ(r.out, "") << dish;
        EXPECT_EQ(r.err.rfind("quelmir simulate: " + std::string(c.says), 0), 0u) << dish << "\n" << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << dish << "\n" << r.err;
    }
}

// The guide, as each command is given it: feed as the builder's own (just
// above cutoff, a standard guide's rule: 5 % above it across 2 % of band),
// pattern and simulate as the template's. Below cutoff all three refuse it
// alike.
TEST_F(DishOptionsCommands, AGuideBelowCutoffIsRefusedByAllThree)
{
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"feed --freq 6000 --diameter 1200 --fd 0.5 --guide-h 22.86 --guide-e 10.16",
         "quelmir feed: the waveguide is below cutoff"},
        // Just above cutoff feed asks the margin a builder's guide needs.
        {"feed --freq 6700 --diameter 1200 --fd 0.5 --guide-h 22.86 --guide-e 10.16",
         "quelmir feed: the waveguide is less than 5 % above its cutoff at 2 % below the frequency"},
        {"pattern --freq 6000 --guide-h 22.86 --guide-e 10.16 --mouth-h 135.2 --mouth-e 100.1 --length 150.4",
         "quelmir pattern: the waveguide is below cutoff"},
    };
    for (const auto& c : cases) {
        ProgramRun r = run_quelmir(c.args, folder_->path);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << c.args << "\n" << r.err;
    }
    ProgramRun r = simulate("--freq 6000");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("quelmir simulate: the waveguide is below cutoff", 0), 0u) << r.err;
    EXPECT_FALSE(started());
}

TEST(DishOptions, CheckedDishInMillimetres)
{
    DishOptions centre;
    centre.diameter = 1200;
    centre.depth = 50;
    CheckedDish dish;
    ASSERT_FALSE(check_dish_options(centre, wavelength, dish));
    EXPECT_FALSE(dish.offset);
    EXPECT_DOUBLE_EQ(*dish.f_over_D, 1.5);  // 1200 / (16 x 50)
    EXPECT_DOUBLE_EQ(*dish.diameter, 1200);

    DishOptions offset;
    offset.focal = 480;
    offset.width = 730;
    offset.height = 800;
    offset.aim = 53.5;
    ASSERT_FALSE(check_dish_options(offset, wavelength, dish));
    EXPECT_TRUE(dish.offset);
    // The rim rises 327 mm over its 730: 2 x 480 x 327.1 / 730 - 365.
    EXPECT_NEAR(dish.reflector.clearance, 2 * 480 * std::sqrt(800.0 * 800 - 730.0 * 730) / 730 - 365, 1e-9);
    EXPECT_DOUBLE_EQ(*dish.aim, 53.5);

    DishOptions none;
    EXPECT_FALSE(check_dish_options(none, wavelength, dish));

    // The limits themselves are taken.
    DishOptions edge;
    edge.fd = 0.2;
    edge.diameter = 4 * wavelength;
    EXPECT_FALSE(check_dish_options(edge, wavelength, dish));
    edge.fd = 3;
    edge.diameter = 100000 * wavelength;
    EXPECT_FALSE(check_dish_options(edge, wavelength, dish));
    edge.depth = 0.0;
    edge.fd.reset();
    Status refused = check_dish_options(edge, wavelength, dish);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, "the depth must be larger than 0");
    EXPECT_EQ(refused->status, exit_bad_data);
    EXPECT_EQ(refused->path, "");
}

}  // namespace
