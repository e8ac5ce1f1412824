// The ring feeds' own reflections as shipped, and the return loss they
// leave a launcher at the connector: the two reflections in phase and
// against each other, worked here from the magnitudes by hand.
#include "feeds/ring_feed_reflection.h"

#include "feeds/choke_catalogue.h"
#include "feeds/horn_tables.h"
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

// feed says what the chosen feed returns at the connector, from the
// launcher's return loss it prints and the feed's own reflection: a
// choke-ring design's from its check, a table horn's from its node's run.
TEST(RingFeedReflection, FeedReportsTheConnectorsReturnLoss)
{
    TempFolder folder("ring_reflection");
    struct Case {
        const char* dish;
        const char* chosen;
        const char* what;
    };
    for (Case k : {Case{"--diameter 600 --fd 0.38", "choke-ring feed, design ", "The feed's mouth and rings reflect "},
                   Case{"--focal 450 --width 600 --height 650", "conical horn", "The horn reflects "}}) {
        SCOPED_TRACE(k.dish);
        ProgramRun r = run_quelmir(std::string("feed --freq 10368 ") + k.dish, folder.path);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_NE(r.out.find(std::string("CHOSEN: ") + k.chosen), std::string::npos) << r.out;
        std::smatch launcher, said;
        ASSERT_TRUE(std::regex_search(r.out, launcher, std::regex("\n  Return loss ([0-9.]+) dB at 10368 MHz"))) << r.out;
        ASSERT_TRUE(std::regex_search(r.out, said,
                                      std::regex(std::string(k.what) + "(-[0-9.]+) dB back down its guide \\(full "
                                                 "wave\\): with the launcher's, the feed returns ([0-9.]+) to ([0-9.]+) dB at the "
                                                 "connector")))
            << r.out;
        double mouth = std::stod(said[1]);
        std::smatch design;
        if (std::regex_search(r.out, design, std::regex("CHOSEN: choke-ring feed, design ([a-z0-9]+)"))) {
            ASSERT_TRUE(ring_feed_reflection("choke", design[1]));
            EXPECT_NEAR(mouth, *ring_feed_reflection("choke", design[1]), 0.05);
        } else {
            bool a_node = false;
            for (const HornNode& n : shipped_horn_tables().nodes)
                a_node = a_node || (n.s11_dB && std::fabs(*n.s11_dB - mouth) < 0.05);
            EXPECT_TRUE(a_node) << mouth;
        }
        const double a = std::pow(10, -std::stod(launcher[1]) / 20), b = std::pow(10, mouth / 20);
        EXPECT_NEAR(std::stod(said[2]), -20 * std::log10(a + b), 0.06);
        EXPECT_NEAR(std::stod(said[3]), -20 * std::log10(std::fabs(a - b)), 0.06);
    }
}

// Each horn table's run gave the reflection at its port, and the open
// guide nearest its cut-off (0.64 wavelength) reflects the most.
TEST(RingFeedReflection, EveryHornNodeCarriesItsRunsReflection)
{
    ASSERT_FALSE(shipped_horn_tables().nodes.empty());
    for (const HornNode& n : shipped_horn_tables().nodes) {
        ASSERT_TRUE(n.s11_dB) << n.name;
        EXPECT_TRUE(*n.s11_dB < -10 && *n.s11_dB > -60) << n.name;
    }
    for (const HornNode& n : shipped_horn_tables().nodes) {
        if (n.name == "guide_D064") {
            EXPECT_EQ(*n.s11_dB, -11.8);
        }
    }
}

}  // namespace
