// The chosen feed's report where a choke or scalar design's tables hold
// no cuts at one of the frequencies 2 % off: no figure there, not one made
// of NaN, and the other still computed.
#include "feeds/candidates.h"
#include "feeds/choke_catalogue.h"
#include "feeds/feed_report.h"
#include "feeds/scalar_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

TEST(FeedReport, ATableWithoutCutsTwoPercentBelowShowsNoFigureThere)
{
    auto less_98 = [](std::vector<ChokeCuts>& cuts) {
        cuts.erase(std::remove_if(cuts.begin(), cuts.end(),
                                  [](const ChokeCuts& k) { return std::fabs(k.ratio - 0.98) < 1e-6; }),
                   cuts.end());
    };
    std::vector<ChokeTable> chokes = shipped_chokes();
    for (ChokeTable& t : chokes)
        less_98(t.cuts);
    std::vector<ScalarTable> scalars = shipped_scalars();
    for (ScalarTable& t : scalars)
        less_98(t.cuts);
    // A dish each design serves.
    const struct {
        FeedKind kind;
        double diameter, f_over_D;
    } cases[] = {{FeedKind::choke, 380, 0.38}, {FeedKind::scalar, 600, 0.8}};
    for (const auto& k : cases) {
        SCOPED_TRACE(kind_name(k.kind));
        FeedDish dish;
        dish.diameter = k.diameter;
        dish.f_over_D = k.f_over_D;
        const double freq = 10368, wavelength = 299792456.0 / (freq * 1000.0);
        std::vector<Candidate> all = feed_candidates(dish, wavelength, Waveguide{}, chokes, false, {}, &scalars);
        auto c = std::find_if(all.begin(), all.end(), [&](const Candidate& x) { return x.kind == k.kind; });
        ASSERT_NE(c, all.end());
        ASSERT_TRUE(c->cannot.empty()) << c->cannot;
        EXPECT_FALSE(c->low);
        ASSERT_TRUE(c->high);
        EXPECT_GT(*c->high, 0.5);
        EXPECT_LT(*c->high, 1);
        std::ostringstream os;
        write_chosen(os, *c, dish, freq, UnitSystem::millimetres);
        EXPECT_NE(os.str().find("MHz (-2 %) = - (not in its tables), at 10575 MHz (+2 %) = "), std::string::npos)
            << os.str();
        EXPECT_EQ(os.str().find("nan"), std::string::npos) << os.str();
    }
}
