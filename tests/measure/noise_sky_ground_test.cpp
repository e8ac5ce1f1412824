/*
 * Checks how a receiver's noise temperature and noise figure follow from the sky and ground
 * temperatures and a Y factor in dB, first on the bare functions and then through the dialogue
 * task. NoiseRun feeds the task one string of answers: sky temperature, ground temperature, then Y
 * factors until one at or below zero ends it. Each answer string must therefore finish with such a
 * value. The console text and the digit setting left behind are what the task tests inspect.
 */
#include "measure/noise_sky_ground.h"

#include "measure/test_support.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(NoisePhysics, FahrenheitToKelvinWithOffset273)
{
    struct Case {
        float fahrenheit, kelvin;
    };
    // The rule is (F - 32) x 5/9 + 273, so 68 F gives 20 + 273 = 293 K.
    const Case cases[] = {
        {68.0f, 293.0f}, {32.0f, 273.0f}, {-40.0f, 233.0f}, {98.6f, 310.0f},
        // 294.42776... with 273.15.
        {70.3f, 294.27777099609375f},
    };
    for (const Case& k : cases)
        EXPECT_EQ(fahrenheit_to_kelvin(k.fahrenheit), k.kelvin) << k.fahrenheit;
}

TEST(NoisePhysics, NoiseTemperatureAndFigure)
{
    struct Case {
        float Tground;
        double Tsky, Y_db, Te, nf_db;
    };
    // With y = 10^(Y/10), Te = (Tground - y x Tsky) / (y - 1), and the figure is 10 log10(1 + Te /
    // 290). For 3 dB, y = 1.99526 and Te = (290 - 19.95) / 0.99526 = 271.33 K, a figure of 2.868
    // dB.
    const Case cases[] = {
        {290.0f, 10.0, 3.0, 271.33286651042863, 2.8682247337156355},
        {290.0f, 10.0, 6.0, 83.9259526968514, 1.1038761093507818},
        // Ground typed as 290.3 is held as 290.29998779296875.
        {290.3f, 10.0, 3.0, 271.6342823165502, 2.8705561149076386},
        // Ground colder than Y times the sky: a negative temperature that
        // still has a noise figure.
        {290.0f, 10.0, 50.0, -9.99719997199972, -0.15235623590202957},
    };
    for (const Case& k : cases) {
        const double Te = receiver_noise_temperature(k.Tground, k.Tsky, k.Y_db);
        EXPECT_DOUBLE_EQ(Te, k.Te) << k.Y_db;
        EXPECT_DOUBLE_EQ(noise_figure_db(Te), k.nf_db) << k.Y_db;
    }
}

TEST(NoisePhysics, NoFiniteValue)
{
    // 1e-17 dB is a ratio of exactly 1: no solution.
    EXPECT_FALSE(std::isfinite(receiver_noise_temperature(290.0f, 10.0, 1e-17)));
    // -310 K is below -290 K: no noise figure.
    EXPECT_FALSE(std::isfinite(noise_figure_db(receiver_noise_temperature(290.0f, 300.0, 3.0))));
    // The boundary itself: 1 + Te / 290 is 0 there and has no finite logarithm.
    EXPECT_FALSE(std::isfinite(noise_figure_db(-290.0)));
}

// The task needs no wavelength.
struct NoiseRun : TaskRun {
    explicit NoiseRun(const std::string& answers) : TaskRun(&Antenna::sun_gnd_NF, 0, answers) {}
};

TEST(SunGndNF, EndsAtAYFactorOfZeroOrBelow)
{
    for (const char* end : {"0", "-1", "-0.5"}) {
        NoiseRun run(std::string("10 290 3 ") + end);
        EXPECT_EQ(occurrences(run.out, "\nEnter Y-factor (difference between sky and ground) in dB: "), 2) << end;
        EXPECT_EQ(occurrences(run.out, "Receiver Noise figure = "), 1) << end;
        // Writing a result leaves three digits set; the run below that ends without one keeps the
        // stream's default of six.
        EXPECT_EQ(run.digits, 3) << end;
    }
    // Ended before any result: the digit setting is not touched.
    NoiseRun none("10 290 0");
    EXPECT_EQ(occurrences(none.out, "Receiver Noise"), 0);
    EXPECT_EQ(none.digits, 6);
}

TEST(SunGndNF, GroundInFahrenheitInTheInchState)
{
    InchUnits inches;
    NoiseRun run("10 68 3 0");
    EXPECT_NE(run.out.find("\nEnter temperature of ground in degrees Fahrenheit: "), std::string::npos);
    // 68 F is used as 293 K.
    EXPECT_NE(run.out.find("\n    Receiver Noise temperature = 274.3 K\n\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n    Receiver Noise figure = 2.89 dB\n\n"), std::string::npos);
}

TEST(SunGndNF, ValuesWithoutFiniteValueAreNamedAndTheTaskGoesOn)
{
    // The first 3 dB gives -310 K and no figure. 1e-17 dB makes the ratio exactly 1, and 1e5 dB
    // overflows it; each of these is named twice, for temperature and for figure. The second 3 dB
    // must give -310 K again, which shows that the task went on, and 0 ends it.
    NoiseRun run("300 290 3 1e-17 1e5 3 0");
    EXPECT_NE(run.out.find("Receiver Noise temperature = -310 K\n\n\n    Receiver Noise figure = "
                           "no finite value - noise temperature at or below -290 K\n"),
              std::string::npos);
    EXPECT_EQ(occurrences(run.out, "= no finite value - Y-factor too close to 0 dB\n"), 2);
    EXPECT_EQ(occurrences(run.out, "= no finite value - Y-factor or temperatures too large\n"), 2);
    EXPECT_EQ(occurrences(run.out, "Receiver Noise temperature = -310 K"), 2);
    EXPECT_TRUE(no_nan_or_inf(run.out));
}

}  // namespace
