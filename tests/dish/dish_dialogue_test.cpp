/*
 * Feeds typed answers to the dish steps and compares the console text, and often the resulting
 * fields, with worked values. Most tests go through the fixture's run, which resets the shared
 * dish, calls the four steps in a fixed order and hands back the captured output, leaving the dish
 * to be inspected. The last test calls pdish instead and looks only at the streams.
 */
#include "dish/dish.h"

#include "companions/companions.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Runs the dish steps on typed answers, in the units given, and puts the
// units back afterwards.
class DishDialogue : public testing::Test {
protected:
    // Call this before run, because prompts and typed sizes follow the units in force while the
    // steps execute. The object lives in the fixture, so the units last until the test ends.
    void use_inches() { inches.emplace(); }

    // The console text of get_freq, d_init, illumination and calc_gain.
    std::string run(const std::string& typed)
    {
        Dialogue t(typed);
        // A fresh dish lets one test call run several times; without it a depth or focal length
        // from the previous run could satisfy the next check.
        d = Dish();
        d.get_freq();
        d.d_init();
        d.illumination();
        d.calc_gain();
        // Refusals of bad answers belong to the normal output, so text on the error stream fails
        // the test even when a value was refused.
        EXPECT_EQ(t.err.str(), "");
        return t.out.str();
    }

    std::optional<InchUnits> inches;
    Dish d;
};

// Shared by the millimetre and inch tests, since the same physical dish must give the same text in
// either unit. The taper is what space attenuation leaves of 10 dB: 10 - 2.7 = 7.3.
const char* const illumination_600 =
    "\n\n  Illumination angle for feed = 124 degrees"
    "\n  Space attenuation = 2.7 dB "
    "\n  Desired taper = 7.3 db for 10 dB edge illumination"
    "\n\nA simple feed horn would have a diameter of 0.83 wavelengths"
    "\n   for a 3 dB beamwidth of 79.2 degrees\n"
    "\nGain at 50% efficiency = 33.3 dBi \n";

}  // namespace

// The focal length comes from diameter squared over 16 depths: 360000 / (16 x 90) = 250, so f/D is
// 0.4167, shown as 0.42. The rim is 300 mm off the axis and 250 - 90 = 160 mm from the focus along
// it, which gives a distance of 340.
TEST_F(DishDialogue, DepthPathShowsTheRatioWithTwoDigits)
{
    std::string out = run("10368 600 n 90\n");
    EXPECT_EQ(out, std::string("\nFrequency in MHz: "
                               "\nDiameter of dish in  mm.  : "
                               "\nDo you know the f/D ratio [Yes or No]?  "
                               " \n Enter Depth of dish in  mm.  : "
                               "\n\n     f/D = 0.42\n"
                               "\nFocal length = 250  mm.  \n")
                       + illumination_600);
    EXPECT_EQ(d.depth, 90);
    EXPECT_DOUBLE_EQ(d.focal_length, 250);
    EXPECT_DOUBLE_EQ(d.R_edge, 340);
    EXPECT_EQ(d.efficiency, 0.5);
    EXPECT_NEAR(d.aperture, 282743.343, 1e-3);  // pi x 300^2 with pi = 3.1415927
    // The steps keep these three in their own locals.
    EXPECT_EQ(d.space_attn, 0);
    EXPECT_EQ(d.desired_taper, 0);
    EXPECT_EQ(d.simple_horn_diameter, 0);
}

TEST_F(DishDialogue, RatioPathPrintsNoRatioAndLeavesTheDepthAlone)
{
    for (const char* yes : {"y", "Y", "yes", "Yes"}) {
        SCOPED_TRACE(yes);
        std::string out = run(std::string("2304\n1200\n") + yes + "\n0.5\n");
        EXPECT_NE(out.find("[Yes or No]?   \n Enter f/D ratio: \nFocal length = 600  mm.  \n"
                           "\n\n  Illumination angle for feed = 106 degrees"
                           "\n  Space attenuation = 1.9 dB "
                           "\n  Desired taper = 8.1 db for 10 dB edge illumination"
                           "\n\nA simple feed horn would have a diameter of 1 wavelengths"
                           "\n   for a 3 dB beamwidth of 64.8 degrees\n"
                           "\nGain at 50% efficiency = 26.2 dBi \n"),
                  std::string::npos)
            << out;
        // The spaces and equals sign matter: the prompt itself contains "f/D ratio", so a shorter
        // search text would match it.
        EXPECT_EQ(out.find("f/D = "), std::string::npos);
        EXPECT_EQ(d.depth, 0);
    }
}

TEST_F(DishDialogue, InchesAreTypedAndShownInInches)
{
    use_inches();
    // 23.6220472 in = 600 mm; 3.54330709 in = 90 mm.
    std::string out = run("10368 23.6220472 n 3.54330709\n");
    EXPECT_NE(out.find("\nDiameter of dish in  inches : "), std::string::npos);
    EXPECT_NE(out.find(" \n Enter Depth of dish in  inches : "), std::string::npos);
    EXPECT_NE(out.find("\nFocal length = 9.843  inches \n"), std::string::npos) << out;
    EXPECT_NE(out.find(illumination_600), std::string::npos) << out;
    // The typed inches are rounded decimals, so the stored millimetres can only come close to 600.
    EXPECT_NEAR(d.diameter, 600, 1e-4);
}

// The expected pieces are unbroken runs of text, so they also prove that each bad answer causes
// one message and one new prompt, with nothing between them.
TEST_F(DishDialogue, NonPositiveSizesAreRefusedAndAskedAgain)
{
    std::string out = run("10368 0 -600 600 n 0 -1 90\n");
    EXPECT_NE(out.find("\nDiameter of dish in  mm.  :  ERROR - diameter must be greater than zero \n"
                       "\nDiameter of dish in  mm.  :  ERROR - diameter must be greater than zero \n"
                       "\nDiameter of dish in  mm.  : \nDo you know"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" \n Enter Depth of dish in  mm.  :  ERROR - depth must be greater than zero \n"
                       " \n Enter Depth of dish in  mm.  :  ERROR - depth must be greater than zero \n"
                       " \n Enter Depth of dish in  mm.  : \n\n     f/D = 0.42\n"),
              std::string::npos)
        << out;

    out = run("2304 1200 y 0 -0.5 0.5\n");
    EXPECT_NE(out.find(" \n Enter f/D ratio:  ERROR - f/D must be greater than zero \n"
                       " \n Enter f/D ratio:  ERROR - f/D must be greater than zero \n"
                       " \n Enter f/D ratio: \nFocal length = 600  mm.  \n"),
              std::string::npos)
        << out;
}

TEST_F(DishDialogue, SizesWithoutRealResultsAreRefused)
{
    // A diameter whose area underflows, an f/D that puts the rim straight
    // behind the focus, a depth that pushes the focus to nothing.
    std::string out = run("10368 1e-200 600 y 1e-12 0.4 \n");
    EXPECT_NE(out.find(" ERROR - diameter out of range \n"), std::string::npos) << out;
    EXPECT_NE(out.find(" ERROR - f/D out of range for this diameter \n"), std::string::npos) << out;
    // This is 0.4 x 600, from the answer typed after the refused ratio, so nothing of the refused
    // one remains.
    EXPECT_DOUBLE_EQ(d.focal_length, 240);
    out = run("10368 600 n 1e300 90\n");
    EXPECT_NE(out.find(" ERROR - depth out of range for this diameter \n"), std::string::npos) << out;
    EXPECT_DOUBLE_EQ(d.focal_length, 250);
    EXPECT_TRUE(no_nan_or_inf(out));
}

// At f/D 0.15 the focal length is 90 mm and the rim is 340 mm from the focus, so the attenuation
// is 20 log10(340 / 90) = 11.5 dB, shown as 12. That exceeds the 10 dB wanted at the edge. The
// gain depends on diameter and wavelength, so it stays at 33.3.
TEST_F(DishDialogue, TooSmallRatioForAnyTaperSaysSoAndStillGivesTheGain)
{
    std::string out = run("10368 600 y 0.15\n");
    EXPECT_NE(out.find("\n\n  Illumination angle for feed = 236 degrees"
                       "\n  Space attenuation = 12 dB "
                       "\n  No feed taper gives 10 dB edge illumination at this f/D:"
                       "\n  the space attenuation alone is 10 dB or more, so no simple"
                       "\n  feed horn or 3 dB beamwidth can be given\n"
                       "\nGain at 50% efficiency = 33.3 dBi \n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(no_nan_or_inf(out));
    EXPECT_EQ(d.BW3, 0);
}

TEST_F(DishDialogue, NoTemplateUnlessAskedFor)
{
    Dialogue t("10368 600 y 0.4 n\n");
    pdish(CompanionOptions{});
    std::string text = t.out.str();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(text.rfind("\n\nPARABOLIC DISH ANTENNA CALCULATIONS AND TEMPLATE GENERATION\n\n"
                         "\nFrequency in MHz: ",
                         0),
              0u);
    EXPECT_NE(text.find("\nGain at 50% efficiency = 33.3 dBi \n"
                        "\nDo you want to make a PostScript template [Yes or No]?  "),
              std::string::npos);
    // The template dialogue opens by asking for a description, so the word's absence shows that
    // the answer n stopped it.
    EXPECT_EQ(text.find("description"), std::string::npos);
    EXPECT_EQ(t.err.str(), "");
}
