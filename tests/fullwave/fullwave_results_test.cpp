#include "fullwave/fullwave_results.h"
#include "fullwave/progress.h"
#include "fullwave/synthetic_results.h"
#include "pattern/feed_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// In mm: the speed of light in mm GHz over 10.368 GHz, about 28.915.
constexpr double wavelength = 299.792456 / 10.368;

// A cos^2 feed 1.5 wavelengths deep: 10 dBi, its -10 dB beam where
// cos^4 = 0.1 (2 x 55.8 degrees), the phase centre where it was put, and
// the power it radiates the same by the pattern's own sums.
TEST(FullWaveResults, IdealFeedGivesItsKnownFigures)
{
    FullWaveResult r;
    Status unread = parse_results(synthetic_results(2, 1.5 * wavelength, wavelength), r);
    ASSERT_FALSE(unread) << unread->reason;
    EXPECT_EQ(r.cells, 1000u);
    EXPECT_EQ(r.thetas, 181);
    EXPECT_EQ(r.phis, 72);
    EXPECT_NEAR(std::abs(s11_at(r, 10.368e9)), 0.075, 1e-9);
    FeedAnalysis a = analyse_pattern(fullwave_pattern(r, wavelength));
    EXPECT_NEAR(a.directivity_dBi, 10.0, 0.02);
    double bw10 = 2 * std::acos(std::pow(0.1, 0.25)) * 180 / M_PI;
    EXPECT_NEAR(a.E.bw10 * 180 / M_PI, bw10, 0.1);
    EXPECT_NEAR(a.H.bw10 * 180 / M_PI, bw10, 0.1);
    EXPECT_NEAR(a.D45.bw10 * 180 / M_PI, bw10, 0.1);
    EXPECT_NEAR(a.E.phase_centre_mm / wavelength, 1.5, 0.01);
    EXPECT_NEAR(a.H.phase_centre_mm / wavelength, 1.5, 0.01);
    // Nothing behind the mouth.
    EXPECT_LT(a.D45_dB.back(), -200);
}

// One run of the 20 dB horn at the quick mesh: the driver's far field over
// the quarter phi 0 to 90 degrees, mirrored, is the engine's own far field
// over the whole sphere, from the same recorded near field.
TEST(FullWaveResults, QuarterSphereMirroredIsTheWholeSphere)
{
    std::ifstream in(std::string(QUELMIR_TEST_DATA) + "/fullwave/quarter_sphere.txt");
    ASSERT_TRUE(in);
    const int thetas = 19, quarter = 7, phis = 24;  // 10 and 15 degrees a step
    std::vector<Complex> qt(thetas * quarter), qp(qt.size()), wt(thetas * phis), wp(wt.size());
    std::string line;
    int read = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        int th = 0, ph = 0;
        double a = 0, b = 0, c = 0, d = 0;
        if (!(words >> kind >> th >> ph >> a >> b >> c >> d))
            continue;
        bool whole = kind == "whole";
        auto at = static_cast<std::size_t>(th / 10 * (whole ? phis : quarter) + ph / 15);
        (whole ? wt : qt)[at] = Complex(a, b);
        (whole ? wp : qp)[at] = Complex(c, d);
        ++read;
    }
    ASSERT_EQ(read, thetas * (quarter + phis));
    FullWaveResult r;
    mirror_quarter(qt, qp, thetas, quarter, r);
    ASSERT_EQ(r.phis, phis);
    double worst = 0;
    for (std::size_t i = 0; i < wt.size(); ++i)
        worst = std::max({worst, std::abs(r.E_theta[i] - wt[i]), std::abs(r.E_phi[i] - wp[i])});
    // The engine's fields are single precision.
    EXPECT_LT(worst, 1e-5);
}

// The end criterion: the 20 dB horn at the quick mesh, its run ended when
// the field's energy had fallen by 35 dB (stored), holds the figures of
// the same run carried on to -50 dB (given here) far closer than the quick
// mesh holds the normal one's (0.2 dB, 5 points of efficiency).
TEST(FullWaveResults, EndingAt35dBKeepsTheFiguresOfALongerRun)
{
    std::ifstream in(std::string(QUELMIR_TEST_DATA) + "/fullwave/horn20_quick_35dB.txt");
    std::stringstream text;
    text << in.rdbuf();
    FullWaveResult r;
    Status unread = parse_results(text.str(), r);
    ASSERT_FALSE(unread) << unread->reason;
    FeedAnalysis a = analyse_pattern(fullwave_pattern(r, wavelength));
    DishReport d = analyse_dish(a, 1.2);
    const double deg = 180 / M_PI;
    EXPECT_NEAR(a.directivity_dBi, 19.798, 0.05);
    const struct {
        double got, at_50dB;
    } widths[] = {{a.E.bw3, 14.09}, {a.H.bw3, 16.67}, {a.D45.bw3, 15.18},
                  {a.E.bw10, 54.10}, {a.H.bw10, 34.53}, {a.D45.bw10, 28.21}};
    for (const auto& w : widths)
        EXPECT_NEAR(w.got * deg, w.at_50dB, 0.3);
    EXPECT_NEAR(a.E.phase_centre_mm / wavelength, 4.428, 0.02);
    EXPECT_NEAR(a.H.phase_centre_mm / wavelength, 4.268, 0.02);
    EXPECT_NEAR(a.D45_dB.back(), -22.17, 0.5);
    EXPECT_NEAR(100 * d.dish.aperture, 56.13, 0.5);
}

// The planes told apart: cos^2 in the E-plane (phi = 90 degrees, E along
// y) and cos^4 in the H-plane, each plane's beam its own, the directivity
// 4 / (1/5 + 1/9).
TEST(FullWaveResults, EachCutStandsInItsOwnPlane)
{
    FullWaveResult r;
    Status unread = parse_results(synthetic_results(2, 0, wavelength, 4), r);
    ASSERT_FALSE(unread) << unread->reason;
    FeedAnalysis a = analyse_pattern(fullwave_pattern(r, wavelength));
    auto bw = [](double q, double dB) { return 2 * std::acos(std::pow(10, -dB / (20 * q))) * 180 / M_PI; };
    EXPECT_NEAR(a.E.bw3 * 180 / M_PI, bw(2, 3), 0.05);
    EXPECT_NEAR(a.H.bw3 * 180 / M_PI, bw(4, 3), 0.05);
    EXPECT_NEAR(a.E.bw10 * 180 / M_PI, bw(2, 10), 0.1);
    EXPECT_NEAR(a.H.bw10 * 180 / M_PI, bw(4, 10), 0.1);
    EXPECT_NEAR(a.directivity_dBi, 10 * std::log10(4 / (1.0 / 5 + 1.0 / 9)), 0.02);
}

TEST(FullWaveResults, RefusesTextThatIsNotWholeResults)
{
    std::string good = synthetic_results(2, 0, wavelength);
    std::string missing = good.substr(0, good.rfind("field"));
    std::string garbled = good;
    garbled.replace(garbled.find("field 3 5"), 9, "field x 5");
    const struct {
        std::string text;
        const char* why;
    } cases[] = {{"", "not the results"},
                 {"<svg>\n", "not the results"},
                 {missing, "incomplete"},
                 {garbled, "cannot be read"},
                 {good + "field 181 0 1 2 3 4\n", "cannot be read"},
                 {good + "field 10 95 1 2 3 4\n", "cannot be read"}};
    for (const auto& c : cases) {
        FullWaveResult r;
        Status refused = parse_results(c.text, r);
        ASSERT_TRUE(refused) << c.why;
        EXPECT_NE(refused->reason.find(c.why), std::string::npos) << refused->reason;
    }
}

// The times a run reports: the engine's own for its steps, the driver's,
// and the split that --verbose prints.
TEST(Progress, ReadsTheRunsTimes)
{
    EXPECT_NEAR(*stepping_seconds("Time for 2548 iterations with 1364904.00 cells : 28.25 sec"), 28.25, 1e-12);
    EXPECT_FALSE(stepping_seconds("Time for 2548 iterations with 1364904.00 cells : sec"));
    EXPECT_FALSE(stepping_seconds("Speed: 123.11 MCells/s"));
    auto t = driver_times("quelmir-driver: seconds 0.454 30.680 0.147");
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->build, 0.454, 1e-12);
    EXPECT_NEAR(t->run, 30.68, 1e-12);
    EXPECT_NEAR(t->far_field, 0.147, 1e-12);
    EXPECT_FALSE(driver_times("quelmir-driver: seconds 0.454 30.680"));
    EXPECT_FALSE(driver_times("quelmir-driver: far field"));
    TimeSplit s{0.01, 5.2, 80, 0.6, 0.05};
    EXPECT_EQ(split_text(s), "85.9 s in all, 1.07 times the engine's stepping: model 0.01 s, set-up 5.2 s, "
                             "stepping 80.0 s, far field 0.60 s, results and report 0.05 s");
}

TEST(Progress, ReadsTheEngineStatusLines)
{
    // The first line has a space between the minus sign and 0.00, where a plain number reader
    // would stop. The last breaks off before "dB)" and must not count as a status.
    const struct {
        const char* line;
        bool status;
        long timestep;
        double dB;
    } cases[] = {
        {"[@        4s] Timestep:          364 || Speed:   81.5 MC/s (1.137e-02 s/TS) || Energy: ~8.23e-17 (- 0.00dB)",
         true, 364, 0},
        {"[@     1m52s] Timestep:        23425 || Speed:   25.4 MC/s (4.107e-03 s/TS) || Energy: ~1.93e-19 (-66.61dB)",
         true, 23425, -66.61},
        {"Time for 2075 iterations with 104125.00 cells : 8.02 sec", false, 0, 0},
        {"quelmir-driver: far field", false, 0, 0},
        {"[@ 4s] Timestep: 12 || Energy: ~1e-3 (-3.5", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto s = parse_engine_status(c.line);
        ASSERT_EQ(s.has_value(), c.status) << c.line;
        if (s) {
            EXPECT_EQ(s->timestep, c.timestep);
            EXPECT_NEAR(s->energy_dB, c.dB, 1e-9);
        }
    }
}

// The energy falls 1 dB a second once it has begun to: from -13 dB at 20 s
// the -40 dB end is 27 s away, unless the timestep cap comes first.
TEST(Progress, EstimatesTheTimeLeftFromTheEnergysFall)
{
    ProgressEstimate p(-40, 1000000);
    p.add(5, EngineStatus{500, 0});
    // A negative time means there is no estimate yet: one sample at 0 dB shows no fall.
    EXPECT_LT(p.seconds_left(), 0);
    EXPECT_NE(progress_text(p).find("not yet known"), std::string::npos);
    p.add(10, EngineStatus{1000, -3});
    p.add(20, EngineStatus{2000, -13});
    // The flat sample at 5 s must not weigh in the slope: from there the fall would be 13 dB in 15
    // s, and the answer about 31 s.
    EXPECT_NEAR(p.seconds_left(), 27, 1e-9);
    EXPECT_EQ(progress_text(p), "timestep 2000, energy -13.0 dB, about 27 s left");
    ProgressEstimate capped(-40, 2100);
    capped.add(10, EngineStatus{1000, -3});
    capped.add(20, EngineStatus{2000, -13});
    // At 100 timesteps a second the cap of 2100 is 1 s past timestep 2000, sooner than the 27 s
    // the energy needs.
    EXPECT_NEAR(capped.seconds_left(), 1, 1e-9);
    EXPECT_EQ(duration_text(80), "1 min 20 s");
    EXPECT_EQ(duration_text(3720), "1 h 02 min");
}

}  // namespace
