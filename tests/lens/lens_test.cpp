// The metal-plate lens: plate count, the lens physics, the dialogue and its
// error limit, the phase-centre check and the flow of option L. Expected
// values come from hand calculation with pi = 3.1415927, c = 299792456 m/s
// and crad = 57.29578.
#include "lens/lens.h"

#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

const double lambda_10GHz = 29.9792456;  // mm

// Drains the input word by word and puts a blank after each word, so one pending word reads "rest
// " and exhausted input gives an empty string. The expected values are written in that form.
std::string rest_of(std::istream& in)
{
    std::string rest, word;
    while (in >> word)
        rest += word + " ";
    return rest;
}

}  // namespace

TEST(PlateCount, RoundsUpOnlyPastHalfASpacing)
{
    // N counts the plates on one side of the centre plate, so each one takes two spacings of the
    // diameter, 40 mm here. 290 mm is 7 x 40 + 10 and stays at 7; 290.5 mm leaves 10.5 and gives
    // 8. A negative diameter is cut toward zero: -100 / 40 = -2.5 gives -2.
    struct Case {
        double typed, spacing;
        long N;
    } cases[] = {
        {285, 20, 7},  {290, 20, 7},  // rest of 5 and 10 mm: not above half a spacing
        {290.5, 20, 8}, {300, 20, 8}, {310, 20, 8}, {330, 20, 8},
        {331, 20, 9},  {10, 20, 0},  {10.5, 20, 1}, {-100, 20, -2},
        {1120, 20, 28},
    };
    for (const Case& k : cases)
        EXPECT_EQ(plate_count(k.typed, k.spacing), k.N) << k.typed;
}

TEST(LensCalculate, TenGigahertzTwentyMillimetreSpacing)
{
    Lens l;
    l.wavelength = lambda_10GHz;
    l.E_aperture = 60;
    l.spacing = 20;
    for (double typed : {285.0, 290.0}) {
        // calculate() overwrites Lens_diam with 2 x N x spacing, so the typed value has to be set
        // again before each call.
        l.Lens_diam = typed;
        l.calculate();
        EXPECT_EQ(l.N, 7);
        EXPECT_EQ(l.Lens_diam, 280);
    }
    for (double typed : {300.0, 310.0}) {
        l.Lens_diam = typed;
        l.calculate();
        EXPECT_EQ(l.N, 8);
        EXPECT_EQ(l.Lens_diam, 320);
    }
    // The values from here on belong to the last call, typed 310, with its 320 mm lens. The 40 in
    // the index is twice the plate spacing.
    EXPECT_NEAR(l.index, 0.66202569, 1e-8);       // sqrt(1 - (29.979/40)^2)
    EXPECT_NEAR(l.Gain_lens, 14.5399746, 1e-7);   // 20 log10(320 / 60)
    // The beamwidth is held in radians; crad turns it into the degrees of the hand calculation.
    EXPECT_NEAR(l.BW_E_horn * crad, 27.9806292, 1e-7);  // 56 x 29.979 / 60 degrees
    // Half the beamwidth, 13.99 degrees, just reaches the edge plate 160 mm off the axis.
    EXPECT_NEAR(l.lens_focal_length, 642.187398, 1e-6);  // 160 / tan(13.99 deg)
}

TEST(PlateCurve, EdgeOfPlateMeetsTheCircle)
{
    // The arguments are radius, plate number and spacing, and the result is sqrt(radius^2 -
    // (number x spacing)^2). The centre plate therefore gives back the radius itself.
    EXPECT_DOUBLE_EQ(curve(100, 0, 20), 100);
    EXPECT_NEAR(curve(100, 3, 20), 80, 1e-12);  // 60, 80, 100 triangle
    EXPECT_NEAR(curve(100, 5, 20), 0, 1e-12);
    // The square root of a negative number gives NaN, which callers must test for before printing;
    // the listing writes "off circle" for such plates.
    EXPECT_TRUE(std::isnan(curve(100, 6, 20)));  // 120 mm off the axis: off the circle
}

namespace {

struct DimensionCase {
    const char* typed;
    // 0 once a pair is accepted, even after one error; 3 when the second error has ended the
    // dialogue.
    std::int16_t bad;
    // The last pair typed, accepted or not.
    double Lens_diam, spacing;
    const char* errors;  // the error lines, in order
    const char* left;    // what stays pending
};

}  // namespace

TEST(LensDimension, SecondErrorEndsTheDialogue)
{
    const DimensionCase cases[] = {
        {"300 20 rest", 0, 300, 20, "", "rest "},
        // Half a wavelength is the lowest spacing; a wavelength is too much.
        {"300 14.9896228 rest", 0, 300, 14.9896228, "", "rest "},
        {"300 14.98962 300 20 rest", 0, 300, 20, " ERROR - lens plate spacing below cutoff \n", "rest "},
        {"300 29.9792456 300 29.97 rest", 0, 300, 29.97,
         " ERROR - lens plate spacing greater than wavelength \n", "rest "},
        {"300 10 300 30 22.86 10.16", 3, 300, 30,
         " ERROR - lens plate spacing below cutoff \n"
         " ERROR - lens plate spacing greater than wavelength \n",
         "22.86 10.16 "},
        // A diameter that gives no plate beside the centre counts as an error.
        {"10 20 290 20 rest", 0, 290, 20,
         " ERROR - lens diameter too small for this plate spacing \n", "rest "},
        {"10 20 300 10 rest", 3, 300, 10,
         " ERROR - lens diameter too small for this plate spacing \n"
         " ERROR - lens plate spacing below cutoff \n",
         "rest "},
        {"-300 20 2e6 20 rest", 3, 2e6, 20,
         " ERROR - lens diameter too small for this plate spacing \n"
         " ERROR - lens diameter too large for this plate spacing \n",
         "rest "},
    };
    for (const DimensionCase& k : cases) {
        Dialogue d(k.typed);
        Lens l;
        // Must be set before dimension(), because the spacing limits come from it: 14.9896228 mm
        // is accepted and 29.9792456 mm is refused.
        l.wavelength = lambda_10GHz;
        l.dimension();
        EXPECT_EQ(l.bad, k.bad) << k.typed;
        // The diameter stays as typed, 300 and not 320: rounding to whole plates is left to
        // calculate().
        EXPECT_EQ(l.Lens_diam, k.Lens_diam) << k.typed;
        EXPECT_EQ(l.spacing, k.spacing) << k.typed;
        std::string out = d.out.str();
        std::string errors;
        // Picks the error lines out of the prompts around them. Each piece runs from " ERROR"
        // through its newline, hence the + 1, and the next search starts one character further so
        // that it cannot find the same line again.
        for (auto p = out.find(" ERROR"); p != std::string::npos; p = out.find(" ERROR", p + 1))
            errors += out.substr(p, out.find('\n', p) + 1 - p);
        EXPECT_EQ(errors, k.errors) << k.typed;
        // Shows where reading stopped. After a first error both numbers are asked for again; after
        // a second, nothing more is taken, so the waveguide sizes in the fifth case stay pending.
        EXPECT_EQ(rest_of(d.in), k.left) << k.typed;
    }
}

TEST(LensDimension, PromptsInTheUnitsInForce)
{
    {
        // The block ends this dialogue before the inch state and the second dialogue begin.
        Dialogue d("300 20");
        Lens l;
        l.wavelength = lambda_10GHz;
        l.dimension();
        EXPECT_EQ(d.out.str(), "Enter approximate lens diameter in  mm.  : "
                               "Enter EXACT lens plate spacing in  mm.  : ");
    }
    InchUnits inches;
    Dialogue d("12 0.8");
    Lens l;
    l.wavelength = lambda_10GHz;
    l.dimension();
    EXPECT_EQ(d.out.str(), "Enter approximate lens diameter in  inches : "
                           "Enter EXACT lens plate spacing in  inches : ");
    // The inch factor is 25.4 held in single precision, 25.399999618530273, so 12 inches is
    // slightly less than 304.8 mm. The spacing of 0.8 inches is about 20.32 mm, inside the limits
    // for this wavelength.
    EXPECT_DOUBLE_EQ(l.Lens_diam, 12 * 25.399999618530273);
    EXPECT_DOUBLE_EQ(l.spacing, 0.8 * 25.399999618530273);
    EXPECT_EQ(l.bad, 0);
}

TEST(LensPhasecheck, AdviceBeyondSixtyTwoThousandthsOfAWavelength)
{
    const char* advice = "     Phase correction may be in order,\n "
                         "     or you might want a different horn\n\n";
    struct Case {
        double E, H;
        // The cases run in both directions because the size of the difference counts, not its
        // sign: 0.06 passes and 0.07 calls for correction.
        std::int16_t compensate;
    } cases[] = {{1.0, 1.06, 0}, {1.06, 1.0, 0}, {1.0, 1.07, 1}, {1.07, 1.0, 1}};
    for (const Case& k : cases) {
        Dialogue d;
        Lens l;
        l.E_phase_center = k.E;
        l.H_phase_center = k.H;
        // Starts from the opposite of the expected value, so a phasecheck() that failed to write
        // the flag would be noticed in either case.
        l.compensate = 1 - k.compensate;
        l.phasecheck();
        std::ostringstream want;
        want << "E-Plane phase center is " << k.E << " wavelengths inside horn mouth\n"
             << "H-Plane phase center is " << k.H << " wavelengths inside horn mouth\n\n"
             << (k.compensate ? advice : "");
        EXPECT_EQ(d.out.str(), want.str()) << k.E << " " << k.H;
        EXPECT_EQ(l.compensate, k.compensate);
    }
}

TEST(LensPhasecheck, KeepsTheConsoleDigitSetting)
{
    Dialogue d;
    Lens l;
    l.E_phase_center = 0.9770812;
    l.H_phase_center = 0.9800097;
    l.phasecheck();  // a fresh console writes 6 digits
    // phasecheck() must print with whatever digit count is in force and set none of its own:
    // 0.9770812 is written as 0.977081 at first and as 0.977 now.
    console().digits(3);
    l.phasecheck();
    EXPECT_EQ(d.out.str(), "E-Plane phase center is 0.977081 wavelengths inside horn mouth\n"
                           "H-Plane phase center is 0.98001 wavelengths inside horn mouth\n\n"
                           "E-Plane phase center is 0.977 wavelengths inside horn mouth\n"
                           "H-Plane phase center is 0.98 wavelengths inside horn mouth\n\n");
}

TEST(Mlens, SpacingErrorsEndTheOptionBeforeTheHorn)
{
    // The frequency comes first, then two refused pairs: 10 mm is below half a wavelength and 30
    // mm just above the whole 29.979 mm. The last two numbers would be the waveguide sizes of the
    // horn.
    Dialogue d("10000 300 10 300 30 22.86 10.16");
    mlens();
    EXPECT_EQ(d.out.str(), "\n\nMETAL PLATE LENS ANTENNA DESIGN\n\n"
                           "\nFrequency in MHz: "
                           "Enter approximate lens diameter in  mm.  : "
                           "Enter EXACT lens plate spacing in  mm.  : "
                           " ERROR - lens plate spacing below cutoff \n"
                           "Enter approximate lens diameter in  mm.  : "
                           "Enter EXACT lens plate spacing in  mm.  : "
                           " ERROR - lens plate spacing greater than wavelength \n");
    // Untouched waveguide sizes prove that the option ended before any horn question.
    EXPECT_EQ(rest_of(d.in), "22.86 10.16 ");
}

TEST(Mlens, DesignWithoutFiniteValuesEndsWithAMessage)
{
    // A wavelength of 1.5e308 mm: twice the spacing is beyond double
    // range, so the lens diameter has no finite value.
    Dialogue d("2e-303 1e308 1e308 1e308 5e307 1 1 1 n");
    mlens();
    // Both streams are joined, so the checks hold whichever of them carries the message.
    std::string out = d.out.str() + d.err.str();
    EXPECT_NE(out.find("\n ERROR - lens design out of range for these dimensions \n"), std::string::npos) << out;
    EXPECT_TRUE(no_nan_or_inf(out));
    // The listing heading starts with "Metal plate", while the title of the option is in capitals,
    // so a match here would mean that a listing was begun.
    EXPECT_EQ(out.find("Metal plate"), std::string::npos);
}
