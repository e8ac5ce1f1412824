// Conical horns: the gains of option C, the optimum horn of G and the
// W2IMU feed of W, checked against hand calculations made with the
// program's constants (c = 299792456 m/s, pi = 3.1415927, crad = 57.29578).
#include "conical/conical_horn.h"

#include "companions/companions.h"

#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

// 10000 MHz with the program's speed of light, in mm.
constexpr double lambda_10G = 29.9792456;

Conical_horn horn_at_10G()
{
    Conical_horn h;
    h.freq = 10000;
    h.wavelength = lambda_10G;
    return h;
}

}  // namespace

TEST(ConicalLoss, FitAndItsRange)
{
    struct Case {
        double s;
        double loss;
    } cases[] = {
        {0, 0.80375807},
        {0.375, 2.8079058603},
        {0.5, 4.27997268},
        {1, 11.67798949},
    };
    for (const Case& k : cases) {
        Dialogue d("");
        EXPECT_NEAR(Lc(k.s), k.loss, 1e-9) << k.s;
        EXPECT_EQ(d.err.str(), "") << k.s;
    }
    for (double s : {-1e-9, 1.000001, 5.0}) {
        Dialogue d("");
        EXPECT_EQ(Lc(s), 999.0) << s;
        EXPECT_EQ(d.err.str(), "ERROR: excessive phase error in Lc\n\n") << s;
        EXPECT_EQ(d.out.str(), "") << s;
    }
}

TEST(ConicalHorn, GainsOfTheWorkedExample)
{
    // Waveguide 20 mm, aperture 100 mm, axial length 150 mm at 10 GHz.
    double flare = std::atan(40.0 / 150.0);
    EXPECT_NEAR(conical_simple_gain(100, lambda_10G), 17.5666170179, 1e-8);
    EXPECT_NEAR(conical_phase_deviation(100, flare, lambda_10G), 0.2148675237, 1e-9);
    Dialogue d("");
    EXPECT_NEAR(conical_corrected_gain(100, flare, lambda_10G), 18.9759231499, 1e-8);
    // An aperture equal to the guide has no flare and a flat phase front.
    EXPECT_EQ(conical_phase_deviation(20, 0, lambda_10G), 0);
    EXPECT_NEAR(conical_corrected_gain(100, 0, lambda_10G), 19.6028255116, 1e-8);
    EXPECT_EQ(d.err.str(), "");
}

TEST(ConicalHorn, GuideAndApertureChecks)
{
    struct Case {
        double wg, aperture, wavelength;
        ConicalPair expected;
    } cases[] = {
        {20, 100, lambda_10G, ConicalPair::accepted},
        {17, 100, lambda_10G, ConicalPair::below_cutoff},  // 1.706 x 17 = 29.0 mm
        {23, 100, lambda_10G, ConicalPair::multimode},     // 1.306 x 23 = 30.04 mm
        {20, 19.99, lambda_10G, ConicalPair::aperture_too_small},
        {20, 20, lambda_10G, ConicalPair::accepted},
        {20, 100, 1.706 * 20, ConicalPair::accepted},  // TE11 cutoff exactly
        {20, 100, 1.306 * 20, ConicalPair::accepted},  // TM01 cutoff exactly
        {17, 10, lambda_10G, ConicalPair::aperture_too_small},
    };
    for (const Case& k : cases)
        EXPECT_EQ(check_conical_pair(k.wg, k.aperture, k.wavelength), k.expected) << k.wg << " " << k.aperture;
}

TEST(ConicalHornDialogue, ByLengthAndByFlareAngle)
{
    {
        Conical_horn h = horn_at_10G();
        Dialogue d("20 100\nL\n150\n");
        ASSERT_TRUE(h.dimensions());
        EXPECT_EQ(d.out.str(),
                  "\nENTER DESIRED PHYSICAL DIMENSIONS OF CONICAL HORN: \n"
                  "\nEnter input circular waveguide diameter of horn in  mm.  : "
                  "\nEnter aperture diameter of conical horn in  mm.  : "
                  "\nNow we need either the AXIAL LENGTH or the FLARE ANGLE; \n"
                  "Enter L to choose axial Length or F to choose Flare angle: "
                  "\nEnter axial length of horn in  mm.  : "
                  "\n\nThe Flare half-angle is measured from the axis to one side."
                  "\n     Flare half-angle = 14.9 degrees\n");
        EXPECT_NEAR(h.flare_angle * 57.29578, 14.9314173, 1e-6);
        EXPECT_EQ(h.axial_length, 150);
        EXPECT_EQ(h.bad, 0);
    }
    {
        Conical_horn h = horn_at_10G();
        Dialogue d("20 100 f 15\n");
        ASSERT_TRUE(h.dimensions());
        std::string shown = d.out.str();
        EXPECT_NE(shown.find("Flare angle:  \n The Flare half-angle is measured from the axis to one side."
                             " \n Enter Flare half-angle in degrees: \n\n     Axial length = 149  mm.   \n\n"),
                  std::string::npos)
            << shown;
        EXPECT_NEAR(h.axial_length, 149.2820336, 1e-6);
    }
}

TEST(ConicalHornDialogue, WarningsDoNotCountAndTheThirdErrorEnds)
{
    struct Case {
        const char* typed;
        bool accepted;
        int aperture_errors, cutoff_errors, warnings;
    } cases[] = {
        // Five warnings, then an accepted pair.
        {"23 100 23 100 23 100 23 100 23 100 20 100 l 150", true, 0, 0, 5},
        // Two errors, then an accepted pair.
        {"17 100 20 10 20 100 l 150", true, 1, 1, 0},
        // Aperture, cutoff, aperture, with warnings between: three errors.
        {"20 10 23 100 17 100 23 100 20 19.9", false, 2, 1, 2},
        {"17 100 16 100 15 100", false, 0, 3, 0},
    };
    for (const Case& k : cases) {
        Conical_horn h = horn_at_10G();
        Dialogue d(k.typed);
        EXPECT_EQ(h.dimensions(), k.accepted) << k.typed;
        std::string shown = d.out.str();
        EXPECT_EQ(occurrences(d.err.str(), " ERROR - aperture smaller than waveguide \n"), k.aperture_errors) << k.typed;
        EXPECT_EQ(occurrences(shown, " ERROR - frequency below waveguide cutoff \n"), k.cutoff_errors) << k.typed;
        EXPECT_EQ(occurrences(shown, " WARNING - waveguide can propagate additional modes \n"), k.warnings) << k.typed;
        EXPECT_EQ(occurrences(shown, "Now we need either"), k.accepted ? 1 : 0) << k.typed;
        EXPECT_EQ(occurrences(shown, "no conical horn is calculated"), k.accepted ? 0 : 1) << k.typed;
        if (!k.accepted) {
            EXPECT_EQ(h.flare_angle, 0);
            EXPECT_EQ(h.axial_length, 0);
        }
    }
}

TEST(ConicalHornDialogue, BoundariesAreAccepted)
{
    struct Case {
        double wavelength;
        const char* typed;
        double flare_deg;
    } cases[] = {
        {1.706 * 20, "20 100 L 150", 14.9314173},
        {1.306 * 20, "20 100 L 150", 14.9314173},
        {lambda_10G, "20 20 L 150", 0},  // no flare at all
    };
    for (const Case& k : cases) {
        Conical_horn h = horn_at_10G();
        h.wavelength = k.wavelength;
        Dialogue d(k.typed);
        EXPECT_TRUE(h.dimensions()) << k.typed;
        EXPECT_NEAR(h.flare_angle * 57.29578, k.flare_deg, 1e-6) << k.typed;
    }
}

TEST(ConicalHornDialogue, RefusedLengthsAnglesAndChoicesAreAskedAgain)
{
    {
        Conical_horn h = horn_at_10G();
        Dialogue d("20 100 x Q L 0 -5 150");
        ASSERT_TRUE(h.dimensions());
        std::string shown = d.out.str();
        EXPECT_EQ(occurrences(shown, "Enter L to choose"), 3);
        EXPECT_EQ(occurrences(shown, " ERROR - axial length must be greater than zero \n"), 2);
        EXPECT_EQ(occurrences(shown, "Enter axial length of horn in"), 3);
        EXPECT_EQ(h.axial_length, 150);
    }
    {
        Conical_horn h = horn_at_10G();
        Dialogue d("20 100 F 0 90 95 -1 15");
        ASSERT_TRUE(h.dimensions());
        std::string shown = d.out.str();
        EXPECT_EQ(occurrences(shown, " ERROR - flare half-angle must be between 0 and 90 degrees \n"), 4);
        EXPECT_EQ(occurrences(shown, "Enter Flare half-angle in degrees: "), 5);
        EXPECT_NEAR(h.axial_length, 149.2820336, 1e-6);
    }
}

TEST(OptimumConicalHorn, DimensionsForAGain)
{
    struct Case {
        double gain, wg;
        double aperture, flare_deg, axial;
    } cases[] = {
        {20, 20, 132.0294521, 19.9132662, 154.6271022},
        {25, 20, 234.7852561, 11.0421983, 550.3229350},
        {26, 10, 263.4333902, 9.8286952, 731.4272100},
        {10.65, 20, 44.9956801, 88.0219550, 0.4316396},  // just above the smallest gain
    };
    for (const Case& k : cases) {
        OptimumCone o = optimum_cone(k.gain, k.wg, lambda_10G);
        ASSERT_TRUE(o.real) << k.gain;
        EXPECT_NEAR(o.con_aperture_dia, k.aperture, 1e-6) << k.gain;
        EXPECT_NEAR(o.flare_angle * 57.29578, k.flare_deg, 1e-6) << k.gain;
        EXPECT_NEAR(o.axial_length, k.axial, 1e-6) << k.gain;
    }
    // Below about 10.645 dBi the aperture is under 1.5 wavelengths and no
    // real flare angle exists.
    for (double gain : {10.64, 10.0, 9.5, -300.0})
        EXPECT_FALSE(optimum_cone(gain, 20, lambda_10G).real) << gain;
    // The phase deviation of the optimum horn is 3/8 wavelength, so the
    // corrected gain lands 0.012 dB above the gain asked for.
    OptimumCone o = optimum_cone(20, 20, lambda_10G);
    Dialogue d("");
    EXPECT_NEAR(conical_corrected_gain(o.con_aperture_dia, o.flare_angle, lambda_10G), 20.0120941397, 1e-8);
}

TEST(OptimumConicalHornDialogue, AttemptCounting)
{
    struct Case {
        const char* typed;
        int gain_refusals, cutoff_errors, warnings;
        double gain_used_aperture;  // 0 when no horn results
        int final_bad;
    } cases[] = {
        // Out of range, good guide, out of range, guide below cutoff: the
        // counter goes 1, 2, 3, 4 and the second gain is used.
        {"9 20 26 10", 2, 1, 0, 263.4333902, 4},
        // A gain in range brings the counter back to 0 first: cutoff errors
        // after it never end the dialogue.
        {"20 10 20 10 20 10 20 10 20 20", 0, 4, 0, 132.0294521, 0},
        // Out of range with a good guide has no limit.
        {"30 20 30 20 30 20 30 20 30 20 20 20", 5, 0, 0, 132.0294521, 0},
        // The bounds are in range.
        {"25 20", 0, 0, 0, 234.7852561, 0},
        {"9.9 20 25.1 20 20 20", 2, 0, 0, 132.0294521, 0},
        // A multimode guide is only a warning.
        {"20 23", 0, 0, 1, 132.0294521, 0},
        // Gains of 10 pass the range test but give no real flare angle.
        {"10 20", 0, 0, 0, 0, 0},
        {"9 20 9.5 10", 2, 1, 0, 0, 4},
    };
    for (const Case& k : cases) {
        Conical_horn h = horn_at_10G();
        Dialogue d(k.typed);
        bool real = h.optimum_horn();
        std::string shown = d.out.str();
        EXPECT_EQ(occurrences(shown, "Gain must be between 10 and 25 dB\n"), k.gain_refusals) << k.typed;
        EXPECT_EQ(occurrences(shown, " ERROR - frequency below waveguide cutoff \n"), k.cutoff_errors) << k.typed;
        EXPECT_EQ(occurrences(shown, " WARNING - waveguide can propagate additional modes \n"), k.warnings) << k.typed;
        EXPECT_EQ(h.bad, k.final_bad) << k.typed;
        EXPECT_EQ(real, k.gain_used_aperture > 0) << k.typed;
        if (real) {
            EXPECT_NEAR(h.con_aperture_dia, k.gain_used_aperture, 1e-6) << k.typed;
        } else {
            EXPECT_EQ(occurrences(shown, "No real flare angle"), 1) << k.typed;
            EXPECT_EQ(occurrences(shown, "The optimum conical horn"), 0) << k.typed;
        }
    }
}

TEST(OptimumConicalHornDialogue, ResultLines)
{
    Conical_horn h = horn_at_10G();
    Dialogue d("20 20");
    ASSERT_TRUE(h.optimum_horn());
    EXPECT_EQ(d.out.str(),
              "\nEnter desired gain of conical horn in dBi: "
              "\nEnter input circular waveguide diameter of horn in  mm.  : "
              "\n\n     The optimum conical horn for has an aperture diameter = 132  mm.   \n"
              "with a flare half-angle = 19.9 degrees\n"
              "and an axial length = 155  mm.   \n\n"
              "The Flare half-angle is measured from the axis to one side.\n");
}

TEST(W2IMUFeedhorn, GuideWavelengthsAndPhasingSection)
{
    double te11 = 0;
    double tm11 = 0;
    ASSERT_TRUE(guide_wavelength(lambda_10G, 40 * 1.706, te11));
    ASSERT_TRUE(guide_wavelength(lambda_10G, 40 * 0.82, tm11));
    EXPECT_NEAR(te11, 33.3721861, 1e-6);
    EXPECT_NEAR(tm11, 73.8930955, 1e-6);
    EXPECT_NEAR(phasing_length(te11, tm11), 45.6426232, 1e-6);
    // Beyond cutoff there is no guide wavelength; at cutoff it is infinite
    // and the phasing section is then 3/4 of the TE11 guide wavelength.
    double none = -1;
    EXPECT_FALSE(guide_wavelength(lambda_10G, 30 * 0.82, none));
    EXPECT_EQ(none, -1);
    ASSERT_TRUE(guide_wavelength(lambda_10G, lambda_10G, tm11));
    EXPECT_NEAR(phasing_length(te11, tm11), 0.75 * te11, 1e-12);
    // The section for a mouth, as W shows it and the pattern command
    // builds its feed; none for a mouth that cannot carry TM11.
    double section = -1;
    ASSERT_TRUE(dual_mode_phasing_section(40, lambda_10G, section));
    EXPECT_NEAR(section, 45.6426232, 1e-6);
    section = -1;
    EXPECT_FALSE(dual_mode_phasing_section(30, lambda_10G, section));
    EXPECT_EQ(section, -1);
}

TEST(W2IMUFeedhorn, GuideAndApertureChecks)
{
    struct Case {
        double wg, aperture, wavelength;
        DualModePair expected;
    } cases[] = {
        {23, 40, lambda_10G, DualModePair::accepted},
        {17, 40, lambda_10G, DualModePair::input_below_cutoff},
        {17, 20, lambda_10G, DualModePair::input_below_cutoff},  // the aperture is not tested
        {23, 36.5, lambda_10G, DualModePair::aperture_too_small},  // 36.56 mm is the smallest
        {23, 36.6, lambda_10G, DualModePair::accepted},
        {23, 50.8, lambda_10G, DualModePair::accepted},
        {23, 51, lambda_10G, DualModePair::multimode},  // 50.90 mm is the largest
        {23, 40, 0.82 * 40, DualModePair::accepted},
        {23, 40, 0.589 * 40, DualModePair::accepted},
        {60, 40, lambda_10G, DualModePair::accepted},  // a wide input guide is not tested
    };
    for (const Case& k : cases)
        EXPECT_EQ(check_dual_mode_pair(k.wg, k.aperture, k.wavelength), k.expected) << k.wg << " " << k.aperture;
}

TEST(W2IMUFeedhornDialogue, SuggestionAndAcceptedPair)
{
    Conical_horn h = horn_at_10G();
    Dialogue d("y 0.5\n23 40\n");
    ASSERT_TRUE(h.W2IMU_feedhorn());
    EXPECT_EQ(d.out.str(),
              "\nWould you like a suggestion for the aperture diameter [Yes or No]?  "
              " \n Enter f/D ratio: "
              "\n    Estimated aperture diameter = 1.18 wavelengths = 35.2  mm.   \n\n"
              "\nENTER DESIRED PHYSICAL DIMENSIONS OF W2IMU Dual-Mode FEEDHORN: \n"
              "\nEnter input circular waveguide diameter of horn in  mm.  : "
              "\nEnter aperture diameter of dual-mode horn in  mm.  : "
              "\n     Flare half-angle = 33.6 degrees\n"
              "\n\n    Output phasing section length = 45.6  mm.   \n\n");
    EXPECT_NEAR(h.flare_angle * 57.29578, 33.5767551, 1e-6);
    // Carried to the template: the cone between the two diameters and
    // the aperture gain at 0.52 efficiency.
    EXPECT_NEAR(h.axial_length, 12.8047960, 1e-6);
    EXPECT_NEAR(h.con_gain, 9.6078168, 1e-6);
}

TEST(W2IMUFeedhornDialogue, ErrorsWarningsAndGivingUp)
{
    struct Case {
        const char* typed;
        bool calculated;
        int cutoff_errors, tm11_errors, warnings;
    } cases[] = {
        {"n 23 51 23 60 23 40", true, 0, 0, 2},
        {"n 17 40 23 30 23 40", true, 1, 1, 0},
        // Three errors: the last pair is still calculated when it can be.
        {"n 17 40 17 40 17 40", true, 3, 0, 0},
        // The last aperture cannot carry TM11: nothing is calculated.
        {"n 23 30 17 40 23 30", false, 1, 2, 0},
        {"n 17 40 23 30 17 20", false, 2, 1, 0},
    };
    for (const Case& k : cases) {
        Conical_horn h = horn_at_10G();
        Dialogue d(k.typed);
        EXPECT_EQ(h.W2IMU_feedhorn(), k.calculated) << k.typed;
        std::string shown = d.out.str();
        EXPECT_EQ(occurrences(shown, " ERROR - frequency below input waveguide cutoff \n"), k.cutoff_errors) << k.typed;
        EXPECT_EQ(occurrences(d.err.str(), " ERROR - aperture too small for TM11 mode \n"), k.tm11_errors) << k.typed;
        EXPECT_EQ(occurrences(shown, " WARNING - output section can propagate additional modes \n"), k.warnings)
            << k.typed;
        EXPECT_EQ(occurrences(shown, "Output phasing section length"), k.calculated ? 1 : 0) << k.typed;
        EXPECT_EQ(occurrences(shown, "no feedhorn is calculated"), k.calculated ? 0 : 1) << k.typed;
        EXPECT_TRUE(no_nan_or_inf(shown)) << k.typed;
    }
}

TEST(ConicalOptions, EndWithAMessageWhereNoNumberHasAValue)
{
    struct Case {
        void (*option)(const CompanionOptions&);
        const char* typed;
        const char* message;
    } cases[] = {
        {conhorn, "10000 20 10 20 10 20 10", "no conical horn is calculated"},
        {conhorn, "10000 20 1e200 L 150", "aperture out of range"},
        {conhorn, "10000 20 20 L 150 y", "No template"},
        {con_opt, "10000 10.2 20", "No real flare angle"},
        {con_opt, "10000 9 20 5000 10", "gain out of range"},
        {imu_horn, "10000 n 23 30 17 40 23 30", "no feedhorn is calculated"},
    };
    for (const Case& k : cases) {
        Dialogue d(k.typed);
        k.option(CompanionOptions{});
        std::string shown = d.out.str() + d.err.str();
        EXPECT_NE(shown.find(k.message), std::string::npos) << k.typed << "\n" << shown;
        EXPECT_TRUE(no_nan_or_inf(shown)) << k.typed;
        EXPECT_EQ(shown.find("description line"), std::string::npos) << k.typed;
        std::string rest;
        EXPECT_FALSE(d.in >> rest) << k.typed << ": input left over, " << rest;
    }
    // After giving up, option C neither computes gains nor offers a template.
    Dialogue d("10000 20 10 20 10 20 10 y");
    conhorn(CompanionOptions{});
    EXPECT_EQ(d.out.str().find("gain"), std::string::npos);
    EXPECT_EQ(d.out.str().find("Do you want"), std::string::npos);
}
