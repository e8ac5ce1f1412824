// The chosen feed's report where a choke design's tables hold no cuts at
// one of the frequencies 2 % off: no figure there, not one made of NaN,
// and the other still computed.
#include "feeds/candidates.h"
#include "feeds/choke_catalogue.h"
#include "feeds/feed_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

TEST(FeedReport, AChokeTableWithoutCutsTwoPercentBelowShowsNoFigureThere)
{
    std::vector<ChokeTable> chokes = shipped_chokes();
    for (ChokeTable& t : chokes)
        t.cuts.erase(std::remove_if(t.cuts.begin(), t.cuts.end(),
                                    [](const ChokeCuts& k) { return std::fabs(k.ratio - 0.98) < 1e-6; }),
                     t.cuts.end());
    FeedDish dish;
    dish.diameter = 380;
    dish.f_over_D = 0.38;
    const double freq = 10368, wavelength = 299792456.0 / (freq * 1000.0);
    std::vector<Candidate> all = feed_candidates(dish, wavelength, Waveguide{}, chokes);
    auto choke = std::find_if(all.begin(), all.end(), [](const Candidate& c) { return c.kind == FeedKind::choke; });
    ASSERT_NE(choke, all.end());
    ASSERT_TRUE(choke->cannot.empty()) << choke->cannot;
    EXPECT_FALSE(choke->low);
    ASSERT_TRUE(choke->high);
    EXPECT_GT(*choke->high, 0.5);
    EXPECT_LT(*choke->high, 1);
    std::ostringstream os;
    write_chosen(os, *choke, dish, freq, UnitSystem::millimetres);
    EXPECT_NE(os.str().find("MHz (-2 %) = - (not in its tables), at 10575 MHz (+2 %) = "), std::string::npos) << os.str();
    EXPECT_EQ(os.str().find("nan"), std::string::npos) << os.str();
}
