// Results of the offset-dish options: the two vertex forms, the digit
// counts, the feed illumination and the gain. Expected texts were worked
// out separately with python3 and the program's constants.
#include "dish/offset_dish.h"

#include "dish/offset_test_support.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

// The 600 mm worked example as the three-point search leaves it.
OffsetDish worked_example()
{
    // The fields are filled in by hand so that the tests of the results don't depend on the
    // search.
    OffsetDish od = measured(600, 500, 50, 300);
    // Metres per second divided by kilohertz gives millimetres: 299792456 / 10368000 = 28.915 mm.
    od.wavelength = 299792456.0 / (10368 * 1000.0);
    od.tilt_angle = 1.2040801737539713;
    od.focal_length = 364.5740943356785;
    // The vertex offset along the axis is ybot^2 / (4 f); the two must be changed together.
    od.xbot = 2.1913500909680764e-08;
    od.ybot = 0.005652997345787784;
    od.xtop = 215.13112042996468;
    od.ytop = 560.1058837599799;
    od.f_over_D = 0.32544776389209973;
    return od;
}

// The 100 mm dish whose best trial fit has its vertex 1 mm below the edge.
OffsetDish vertex_below()
{
    OffsetDish od = measured(100, 80, 10, 60);
    od.wavelength = 299792456.0 / (10368 * 1000.0);
    od.tilt_angle = 1.093145682414061;
    od.focal_length = 42.90000000000004;
    // A positive ybot puts the vertex below the bottom edge. It also enters f/D: 42.9 / (2 x
    // (88.808 + 1)) = 0.2388.
    od.ybot = 1.0;
    od.xbot = 0.005827505827505822;
    od.xtop = 45.969403656446595;
    od.ytop = 88.80773574115418;
    od.f_over_D = 0.2388435675722154;
    return od;
}

// Runs the three output steps in the order they depend on: offset_illumination sets
// equiv_f_over_D, which offset_calc_gain prints in its feedhorn line. It works on the caller's
// dish, so the computed fields can be checked afterwards.
std::string all_results(OffsetDish& od)
{
    Dialogue d("");
    od.display_results();
    od.offset_illumination();
    od.offset_calc_gain();
    EXPECT_EQ(d.err.str(), "");
    return d.out.str();
}

TEST(OffsetResults, WorkedExampleVertexAtTheBottomEdge)
{
    OffsetDish od = worked_example();
    EXPECT_TRUE(od.has_results());
    // The top edge distance comes from the focus at (364.57, 0) and the edge at (215.13, 560.11):
    // the sides 149.44 and 560.11 give 579.7 mm. The same two sides give the 75.1 degree angle.
    EXPECT_EQ(all_results(od),
              "\nFocal length = 364.6  mm.  \n"
              "\nThis offset reflector is a section of a full parabola with a diameter \n"
              "of 1120.2  mm.  whose vertex is at the bottom edge of the offset reflector.\n"
              "The full parabola has an f/D = 0.33, which determines criticality of focal \n"
              "length.\n\nThe focal point of the dish is 364.57  mm.  from the bottom edge of the \n"
              "reflector and 579.7  mm.  from the top edge of the reflector.\n"
              " \nFor operation with the main beam on the horizon with the feed at the bottom, \n"
              "the dish must be tilted forward so that the large axis is 69 degrees \n"
              "above horizontal."
              "\n\nIllumination angle for feed = 75.1 degrees on the large axis and 70.1 degrees \n"
              "on the small axis.  A feedhorn with a 3 dB beamwidth of 40.1 degrees is \n"
              "needed,equivalent to the feed for a conventional dish with f/D = 0.81"
              "\n\nGain at 50% efficiency = 31.7 dBi "
              "\nIf you do really well, you might get 60% efficiency for a gain = 32.5 dBi "
              "\n\nTo design a feedhorn, use f/D = 0.81 in Menu option F");
    // This is the distance from focus to parabola along the middle of the large-axis angle, 2 f /
    // (1 + cos(37.53 degrees)) = 729.15 / 1.79303 = 406.66 mm.
    EXPECT_NEAR(od.R_aim, 406.6580222993906, 1e-9);
    EXPECT_NEAR(od.R_edge, 447.1556377112167, 1e-9);
    EXPECT_NEAR(od.large_feedang_deg, 75.05992089702944, 1e-9);
    // Half the small axis is seen from R_aim less the depth: 2 atan(250 / (406.66 - 50)) = 70.06
    // degrees.
    EXPECT_NEAR(od.small_feedang_deg, 70.05719061027439, 1e-9);
    EXPECT_NEAR(od.BW3 * 57.29578, 40.059040412821595, 1e-9);
    EXPECT_NEAR(od.equiv_f_over_D, 0.8133160445987813, 1e-12);
    // The gain is worked out for 50% and then for 60%, and the second value stays in the object.
    EXPECT_EQ(od.efficiency, 0.6);
    EXPECT_EQ(od.space_attn, 0);
    EXPECT_EQ(od.desired_taper, 0);
}

TEST(OffsetResults, VertexBehindAndBelowTheBottomEdge)
{
    OffsetDish od = vertex_below();
    Dialogue d("");
    od.display_results();
    // The bottom edge lies on the parabola, so its distance from the focus is f + xbot = 42.9 +
    // 0.005828 = 42.906 mm.
    EXPECT_EQ(d.out.str(),
              "\nFocal length = 42.9  mm.  \n"
              "\nThis offset reflector is a section of a full parabola with a diameter \n"
              "of 179.62  mm.  whose vertex is 0.005828  mm.  behind and 1  mm.  below\n"
              "the bottom edge of the offset reflector.  The full parabola has \n"
              "an f/D = 0.24, which determines criticality of focal length.\n\n"
              "The focal point of the dish is 42.906  mm.  from the bottom edge of the \n"
              "reflector and 88.861  mm.  from the top edge of the reflector.\n"
              " \nFor operation with the main beam on the horizon with the feed at the bottom, \n"
              "the dish must be tilted forward so that the large axis is 62.6 degrees \n"
              "above horizontal.");
}

// The 1 mm limit is in millimetres whatever the units.
TEST(OffsetResults, VertexFormChangesAtOneMillimetre)
{
    struct Case {
        bool inches;
        double ybot;
        bool behind;
    };
    // The limit itself, 1.0, already takes the longer form. The comparison keeps the sign, so -5.0
    // takes the short one. With inches on, 1.0 mm is shown as 0.03937 but must still change the
    // form.
    const Case cases[] = {{false, 0.999, false}, {false, 1.0, true}, {false, -5.0, false},
                          {true, 0.999, false}, {true, 1.0, true}};
    for (const Case& k : cases) {
        OffsetDish od = vertex_below();
        od.ybot = k.ybot;
        std::string out;
        {
            // The optional switches to inches just for the cases that ask for it, and the block
            // ends the switch before the next case.
            std::optional<InchUnits> inches;
            if (k.inches)
                inches.emplace();
            Dialogue d("");
            od.display_results();
            out = d.out.str();
        }
        // Looking for both wordings proves that one form is printed and the other is not.
        EXPECT_EQ(out.find("behind and ") != std::string::npos, k.behind) << k.ybot;
        EXPECT_EQ(out.find("vertex is at the bottom edge") != std::string::npos, !k.behind) << k.ybot;
    }
}

TEST(OffsetResults, InchesShowEveryLengthInInches)
{
    InchUnits inches;
    OffsetDish od = vertex_below();
    Dialogue d("");
    od.display_results();
    const std::string out = d.out.str();
    // 42.9 mm = 1.689 in, 179.62 mm = 7.0715 in, 0.005828 mm = 0.0002294 in,
    // 1 mm = 0.03937 in, 42.906 mm = 1.6892 in, 88.861 mm = 3.4985 in.
    EXPECT_NE(out.find("Focal length = 1.689  inches \n"), std::string::npos);
    // The precision counts significant digits, not decimals: five for the diameter and four for
    // the vertex offsets, in either unit.
    EXPECT_NE(out.find("of 7.0715  inches whose vertex is 0.0002294  inches behind and 0.03937  inches below"),
              std::string::npos);
    EXPECT_NE(out.find("dish is 1.6892  inches from the bottom"), std::string::npos);
    EXPECT_NE(out.find("reflector and 3.4985  inches from the top"), std::string::npos);
}

// When the space attenuation alone tapers the small-axis edges by 10 dB or
// more, no beamwidth exists: a message takes its place and the rest stands.
TEST(OffsetResults, NoBeamwidthWhenSpaceAttenuationReachesTenDecibels)
{
    OffsetDish od;
    od.wavelength = 299792456.0 / (10368 * 1000.0);
    od.small_diameter = 500;
    // With f = 100 and half of 120 degrees, R_aim is 200 / 1.5 = 133.3 mm. A depth of 400 puts the
    // small-axis edges 266.7 mm behind the focus, so the half angle is 136.9 degrees and the whole
    // 274. An arc tangent of the plain quotient would lose the quadrant.
    od.odepth = 400;
    od.focal_length = 100;
    od.xtop = 200;
    od.ytop = 173.2;  // the top edge seen at 120 degrees from the axis
    od.f_over_D = od.focal_length / (od.ytop * 2);
    ASSERT_TRUE(od.has_results());
    std::string out = all_results(od);
    EXPECT_NE(out.find("\n\nIllumination angle for feed = 120 degrees on the large axis and 274 degrees \n"
                       "on the small axis.  No feedhorn beamwidth fits: the space attenuation alone "
                       "tapers the \nsmall-axis edges by 17.4 dB, 10 dB or more.  The feed is \n"
                       "equivalent to the feed for a conventional dish with f/D = 0.27"
                       "\n\nGain at 50% efficiency = 31.7 dBi "),
              std::string::npos)
        << out;
    // Zero marks that no beamwidth was found. The gain needs none, so it is still printed.
    EXPECT_EQ(od.BW3, 0);
    EXPECT_TRUE(no_nan_or_inf(out));
}

// G = 10 log10(efficiency (pi D / wavelength)^2) with D the small axis:
// neither the large axis nor the depth enters.
TEST(OffsetResults, GainFollowsTheSmallAxisAndFrequencyOnly)
{
    for (double large : {600.0, 900.0}) {
        OffsetDish od = worked_example();
        od.large_diameter = large;
        od.odepth = large / 10;
        Dialogue d("");
        od.offset_calc_gain();
        // The ratio is 3.1415927 x 500 / 28.915 = 54.32, which gives 32.5 dBi at 60%. The rounded
        // pi is needed: the full value would shift the aperture by about 0.003, far past its
        // tolerance.
        double ratio = 3.1415927 * 500 / (299792456.0 / 10368000.0);
        EXPECT_NEAR(od.dish_gain, 10 * std::log10(0.6 * ratio * ratio), 1e-9);
        EXPECT_NEAR(od.aperture, 3.1415927 * 250 * 250, 1e-6);
        // The feedhorn line shows f/D = 0 because offset_illumination was not run on this dish.
        EXPECT_EQ(d.out.str(), "\n\nGain at 50% efficiency = 31.7 dBi "
                               "\nIf you do really well, you might get 60% efficiency for a gain = 32.5 dBi "
                               "\n\nTo design a feedhorn, use f/D = 0 in Menu option F");
    }
}

// A frequency so low that the square of its wavelength overflows.
TEST(OffsetResults, NoGainWithoutAValue)
{
    OffsetDish od = worked_example();
    // The square would be 1e400, beyond the largest double of about 1.8e308. One message then
    // replaces both gain lines.
    od.wavelength = 1e200;
    // Set by hand, since offset_illumination is not called here, to show that the feedhorn line
    // still follows the message.
    od.equiv_f_over_D = 0.8133160445987813;
    Dialogue d("");
    od.offset_calc_gain();
    EXPECT_EQ(d.out.str(), "\n\nNo gain can be given for this aperture at this wavelength."
                           "\n\nTo design a feedhorn, use f/D = 0.81 in Menu option F");
}

TEST(OffsetResults, GeometryWithoutValueIsNoResult)
{
    struct Case {
        const char* what;
        void (*spoil)(OffsetDish&);
    };
    // Each row spoils one thing. Moving the top edge onto the axis also sets f/D to a finite 1, so
    // that the refusal can come from ytop alone.
    const Case cases[] = {
        {"zero focal length", [](OffsetDish& od) { od.focal_length = 0; }},
        {"nan focal length", [](OffsetDish& od) { od.focal_length = std::nan(""); }},
        {"infinite f/D", [](OffsetDish& od) { od.f_over_D = HUGE_VAL; }},
        {"top edge on the axis", [](OffsetDish& od) { od.ytop = 0; od.f_over_D = 1; }},
    };
    // The unspoiled dish must pass first; otherwise the refusals below would prove nothing about
    // the spoiled fields.
    EXPECT_TRUE(worked_example().has_results());
    // A failed tilt search can leave a negative focal length: its results
    // are finite and are shown as they are.
    OffsetDish negative = worked_example();
    negative.focal_length = -57.51;
    EXPECT_TRUE(negative.has_results());
    for (const Case& k : cases) {
        // A fresh dish for each case keeps one spoiled value from carrying over into the next.
        OffsetDish od = worked_example();
        k.spoil(od);
        EXPECT_FALSE(od.has_results()) << k.what;
    }
}

}  // namespace
