#include "measure/nf_corr.h"

#include "measure/test_support.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double wl_10368 = 28.915167438271606;

TEST(PanfiPhysics, YFactorFromReading)
{
    struct Case {
        float Tex_dB;
        double reading, Y_db;
    };
    const Case cases[] = {
        {15.0f, 5.0, 10.41392685158225},
        {15.0f, 3.0, 12.265723755961027},
        // The setting is single precision: 15.3 is held as 15.300000190734863;
        // in double precision the result would be 10.687494496458143.
        {15.3f, 5.0, 10.687494670912024},
        // A reading far above the excess noise leaves almost no Y factor.
        {15.0f, 100.0, 1.3733596884429501e-08},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(panfi_y_factor(k.Tex_dB, k.reading), k.Y_db) << k.Tex_dB << " " << k.reading;
}

TEST(PanfiPhysics, GainTakesTheStandardGainInSinglePrecision)
{
    // Equal readings give back the standard gain, as the float nearest 20.05.
    EXPECT_EQ(corrected_gain(10.4, 10.4, 20.05f), 20.049999237060547);
    EXPECT_DOUBLE_EQ(corrected_gain(12.265723755961027, 10.41392685158225, 20.05f), 21.901796141439323);
}

TEST(PanfiPhysics, DiameterDirectivityAndEfficiency)
{
    // 11.811 inches in float arithmetic, not 299.9994 mm.
    EXPECT_EQ(static_cast<double>(aperture_dia_mm(11.811f, 25.4f)), 299.9993896484375);
    EXPECT_DOUBLE_EQ(circular_directivity(300.0f, wl_10368), 1062.4068070686221);
    EXPECT_DOUBLE_EQ(circular_directivity(299.9993896484375f, wl_10368), 1062.4024841286548);
    EXPECT_DOUBLE_EQ(aperture_efficiency(21.851796904378777, 1062.4068070686221), 0.14417463008184803);
}

struct PanfiRun : TaskRun {
    explicit PanfiRun(const std::string& answers) : TaskRun(&Antenna::PANFI_corr, wl_10368, answers) {}
};

TEST(PanfiCorr, OnlyANegativeReadingForTheAntennaUnderTestEnds)
{
    // Passes: a negative standard reading, a zero reading for the antenna
    // under test, then -1, which still completes its pass. Input past the
    // last pass would be an end of input if the task read on.
    PanfiRun run("15 20  -3 0 300  5 -1 300");
    EXPECT_EQ(occurrences(run.out, "Aperture diameter in  mm.  : "), 2);
    EXPECT_EQ(occurrences(run.out, "Aperture efficiency = "), 2);
    EXPECT_NE(run.out.find("           Y factor = 16.1 dB\n"), std::string::npos);
    EXPECT_EQ(run.digits, 2);
}

TEST(PanfiCorr, DiameterAtOrBelowZeroIsAskedAgain)
{
    PanfiRun run("15 20 5 -1 0 -300 300");
    EXPECT_EQ(occurrences(run.out, " ERROR - aperture diameter must be greater than zero \n"), 2);
    EXPECT_EQ(occurrences(run.out, "Aperture diameter in  mm.  : "), 3);
    EXPECT_EQ(occurrences(run.out, "Aperture efficiency = "), 1);
}

TEST(PanfiCorr, WorkedExampleSetsDirectivityAndEfficiency)
{
    PanfiRun run("15 20 5 3 300 5 -1 300");
    const std::string& out = run.out;
    EXPECT_NE(out.find("            Y factor = 10.4 dB\n"), std::string::npos);
    EXPECT_NE(out.find("           Y factor = 12.3 dB\n"), std::string::npos);
    EXPECT_NE(out.find("      Corrected gain = 21.9 dBi\n"), std::string::npos);
    EXPECT_NE(out.find("      Aperture efficiency = 14 %\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(run.a.directivity, 1062.4068070686221);
}

TEST(PanfiCorr, ReadingFarBelowTheExcessNoiseIsNamedNotWritten)
{
    // -1e6 dB is a plain way to leave the task; its Y factor overflows.
    PanfiRun run("15 20 5 -1e6 300");
    EXPECT_NE(run.out.find("           Y factor = out of range\n"), std::string::npos);
    EXPECT_NE(run.out.find("      Corrected gain = out of range\n"), std::string::npos);
    EXPECT_NE(run.out.find("      Aperture efficiency = out of range\n"), std::string::npos);
    EXPECT_TRUE(no_nan_or_inf(run.out));
}

}  // namespace
