// The ring feeds' own reflections as shipped, and the return loss they
// leave a launcher at the connector: the two reflections in phase and
// against each other, worked here from the magnitudes by hand.
#include "feeds/ring_feed_reflection.h"

#include "feeds/choke_catalogue.h"
#include "feeds/scalar_catalogue.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace {

TEST(RingFeedReflection, EveryShippedDesignIsListed)
{
    for (const ChokeTable& t : shipped_chokes()) {
        std::optional<double> dB = ring_feed_reflection("choke", t.design.name);
        ASSERT_TRUE(dB) << t.design.name;
        EXPECT_TRUE(*dB < -10 && *dB > -60) << t.design.name << " " << *dB;
    }
    for (const ScalarTable& t : shipped_scalars()) {
        std::optional<double> dB = ring_feed_reflection("scalar", t.design.name);
        ASSERT_TRUE(dB) << t.design.name;
        EXPECT_TRUE(*dB < -10 && *dB > -60) << t.design.name << " " << *dB;
    }
    EXPECT_FALSE(ring_feed_reflection("choke", "h999"));
    EXPECT_FALSE(ring_feed_reflection("scalar", "h0375"));
}

TEST(RingFeedReflection, TheTwoReflectionsMeetInPhaseOrAgainst)
{
    // 29.5 dB is 0.033497 of the wave, -16.3 dB 0.153109: together 0.186606
    // (14.58 dB), against each other 0.119612 (18.44 dB).
    ReturnLossRange r = connector_return_loss(29.5, -16.3);
    EXPECT_NEAR(r.worst, 14.58, 0.005);
    EXPECT_NEAR(r.best, 18.44, 0.005);
    // Equal reflections cancel to a perfect match at best, 6 dB worse at worst.
    ReturnLossRange equal = connector_return_loss(20, -20);
    EXPECT_NEAR(equal.worst, 20 - 6.0206, 1e-3);
    EXPECT_GE(equal.best, 80);
}

// feed's choke-ring feed says what it returns at the connector, from the
// launcher's return loss it prints and the design's own reflection.
TEST(RingFeedReflection, FeedReportsTheConnectorsReturnLoss)
{
    TempFolder folder("ring_reflection");
    ProgramRun r = run_quelmir("feed --freq 10368 --diameter 600 --fd 0.38", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch design, launcher, said;
    ASSERT_TRUE(std::regex_search(r.out, design, std::regex("CHOSEN: choke-ring feed, design ([a-z0-9]+)"))) << r.out;
    ASSERT_TRUE(std::regex_search(r.out, launcher, std::regex("\n  Return loss ([0-9.]+) dB at 10368 MHz"))) << r.out;
    ASSERT_TRUE(std::regex_search(r.out, said,
                                  std::regex("The feed's mouth and rings reflect (-[0-9.]+) dB back down its guide \\(full "
                                             "wave\\): with the launcher's, the feed returns ([0-9.]+) to ([0-9.]+) dB at the "
                                             "connector")))
        << r.out;
    std::optional<double> mouth = ring_feed_reflection("choke", design[1]);
    ASSERT_TRUE(mouth);
    EXPECT_NEAR(std::stod(said[1]), *mouth, 0.05);
    const double a = std::pow(10, -std::stod(launcher[1]) / 20), b = std::pow(10, *mouth / 20);
    EXPECT_NEAR(std::stod(said[2]), -20 * std::log10(a + b), 0.06);
    EXPECT_NEAR(std::stod(said[3]), -20 * std::log10(std::fabs(a - b)), 0.06);
}

}  // namespace
