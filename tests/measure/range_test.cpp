/*
 * Checks the antenna range calculation: the choice of the long unit, the Rayleigh distance and
 * source height formulas, and the dialogue task that asks for aperture, range length and
 * measurement height in that order. The formulas work in millimetres, while the dialogue uses the
 * units in force. Refused answers must be asked again until a usable one comes.
 */
#include "measure/range.h"

#include "measure/test_support.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wavelength at 10368 MHz with c = 299792456 m/s.
constexpr double wl_10368 = 28.915167438271606;

TEST(LongUnit, MetresOnlyInTheExactMetricState)
{
    // The argument is the number of millimetres in the short unit: 1 selects metres, and 25.4
    // selects feet of 12 x 25.4 mm.
    LongUnit m = long_unit(1.0f);
    EXPECT_EQ(m.big_u, 1000.0f);
    EXPECT_STREQ(m.big_units, "meters");
    LongUnit ft = long_unit(25.4f);
    // Single precision: the float nearest 304.8, not 304.8 itself.
    EXPECT_EQ(static_cast<double>(ft.big_u), 304.79998779296875);
    EXPECT_STREQ(ft.big_units, "feet  ");
}

TEST(RangePhysics, RayleighDistanceAndSourceHeight)
{
    struct Case {
        double aperture, range_length, meas_height;
        double rayleigh, source;
    };
    // Rayleigh distance is 2 x aperture^2 / wavelength: 2 x 300^2 / 28.915 = 6225.1 mm. Source
    // height is wavelength x range / (4 x height): 28.915 x 10000 / 4000 = 72.29 mm.
    const Case cases[] = {
        // 300 mm dish, 10 m range, 1 m height.
        {300.0, 10000.0, 1000.0, 6225.106611755434, 72.28791859567902},
        // 12 inches, 25 ft range, 3 ft height, through the float conversions.
        {12 * 25.399999618530273, 25 * 304.79998779296875, 3 * 304.79998779296875, 6425.903457609438,
         60.239932163065845},
    };
    for (const Case& k : cases) {
        EXPECT_DOUBLE_EQ(rayleigh_distance(k.aperture, wl_10368), k.rayleigh);
        EXPECT_DOUBLE_EQ(source_antenna_height(wl_10368, k.range_length, k.meas_height), k.source);
    }
}

struct RangeRun : TaskRun {
    explicit RangeRun(const std::string& answers) : TaskRun(&Antenna::range_calc, wl_10368, answers) {}
};

TEST(RangeCalc, HoldsMillimetresAndLeavesFourDigits)
{
    InchUnits inches;
    // 12 inches of aperture, 25 feet of range and 3 feet of height. The results stay in
    // millimetres in the antenna and are converted for the text: 6425.9 / 304.8 = 21.1 feet.
    RangeRun run("12 25 3");
    EXPECT_DOUBLE_EQ(run.a.aperture, 12 * 25.399999618530273);
    EXPECT_DOUBLE_EQ(run.a.rayleigh_dist, 6425.903457609438);
    EXPECT_NE(run.out.find("Rayleigh distance (minimum range length) = 21.1 feet  \n"), std::string::npos);
    EXPECT_NE(run.out.find("Height of source antenna should be 2.372  inches  \n"), std::string::npos);
    EXPECT_EQ(run.digits, 4);
}

TEST(RangeCalc, MeasurementHeightAtOrBelowZeroIsAskedAgain)
{
    // 0 and -1 are refused in turn, so the height is prompted three times; aperture and range
    // length are kept.
    RangeRun run("300 10 0 -1 1");
    const std::string prompt = "\n\nEnter desired measurement height in meters: ";
    EXPECT_EQ(occurrences(run.out, prompt), 3);
    EXPECT_EQ(occurrences(run.out, " ERROR - measurement height must be greater than zero \n"), 2);
    EXPECT_NE(run.out.find("Height of source antenna should be 72.29  mm.   \n"), std::string::npos);
}

TEST(RangeCalc, ValuesWithoutFiniteResultAreAskedAgain)
{
    // An aperture whose Rayleigh distance overflows, a range length that
    // overflows in mm, a height so small that the source height overflows.
    RangeRun run("1e200 300 1e306 10 1e-320 1");
    // 1e200 squared, 1e306 m times 1000, and a division by 4 x 1e-317 mm each exceed the double
    // range.
    EXPECT_EQ(occurrences(run.out, " ERROR - aperture diameter too large \n"), 1);
    EXPECT_EQ(occurrences(run.out, " ERROR - number too large, please type it again \n"), 1);
    EXPECT_EQ(occurrences(run.out, " ERROR - measurement height too small for this range length \n"), 1);
    // The accepted answers are 300, 10 and 1, so the result must be that of an undisturbed run.
    EXPECT_NE(run.out.find("Height of source antenna should be 72.29  mm.   \n"), std::string::npos);
    EXPECT_TRUE(no_nan_or_inf(run.out));
}

}  // namespace
