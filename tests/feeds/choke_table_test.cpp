// The choke-ring tables: a hand-made table of a feed whose dish figures
// have a closed form, the tables that cannot be read, and every shipped
// table's efficiencies recomputed against those its generator printed.
#include "feeds/choke_catalogue.h"
#include "feeds/choke_table.h"

#include "support/feed_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

constexpr double pi = 3.14159265358979323846;

const char* const design_header =
    "# Dimensions in wavelengths at f0: waveguide inside diameter D 0.710, ring radial\n"
    "# width w 0.600 (tube outside to ring inside), ring depth h 0.450 (opening to back\n"
    "# plate), set-back s 0.150 (ring opening behind the waveguide mouth), walls 0.05.\n"
    "# the tube is closed 1.393 behind the mouth.\n";

// E = H = cos^2 theta in front of the mouth and nothing behind it, at
// five frequencies.
std::string cos2_table() { return ::cos2_table(design_header, {0.96, 0.98, 1.00, 1.02, 1.04}); }

TEST(ChokeTable, RebuiltSphereGivesTheClosedFormOfACosSquaredFeed)
{
    ChokeTable t;
    Status unread = read_choke_table("cos2", cos2_table(), t);
    ASSERT_FALSE(unread) << unread->reason;
    EXPECT_DOUBLE_EQ(t.design.D, 0.71);
    EXPECT_DOUBLE_EQ(t.design.w, 0.60);
    EXPECT_DOUBLE_EQ(t.design.h, 0.45);
    EXPECT_DOUBLE_EQ(t.design.s, 0.15);
    EXPECT_DOUBLE_EQ(t.design.wall, 0.05);
    EXPECT_EQ(t.design.tube_closed, 1.393);
    EXPECT_FALSE(t.design.launch);
    ASSERT_EQ(t.cuts.size(), 5u);
    FeedPattern p = choke_pattern(*t.at(1.0));
    for (double fd : {0.3, 0.4, 0.6, 1.0}) {
        double psi0 = 2 * std::atan(1 / (4 * fd));
        double u = std::cos(psi0);
        // int_0^psi0 cos^2 tan(psi/2) = int_u^1 v^2 / (1 + v) dv.
        double co = (0.5 - 1 + std::log(2.0)) - (u * u / 2 - u + std::log(1 + u));
        double aperture = pi * std::pow(std::tan(psi0 / 2), -2) * std::pow(2 * co, 2) / (2 * pi / 5);
        DishIllumination d = choke_at(p, fd, 0);
        EXPECT_NEAR(d.spillover, 1 - std::pow(u, 5), 2e-4) << "f/D " << fd;
        EXPECT_NEAR(d.aperture, aperture, 5e-4) << "f/D " << fd;
    }
    // Its phase centre is at the mouth: no other position does better.
    EXPECT_NEAR(choke_fit(p, 0.4).position, 0, 0.002);
}

TEST(ChokeTable, RefusesWhatIsNotATable)
{
    std::string good = cos2_table();
    auto without = [&](const std::string& start) { return ::without(good, start); };
    std::string cut_short = good.substr(0, good.find("0.98 0 ")) + good.substr(good.find("0.98 1 "));
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } cases[] = {
        {"no design", without("# plate), set-back"), "its header gives no design"},
        {"no sphere power", without("# power 0.98 "), "no whole-sphere power for f/f0 = 0.98"},
        {"a cut with a missing angle", cut_short, "the angles must run from 0 to 180"},
        {"a short row", good + "1 181 0 0\n", "is not six numbers"},
    };
    for (const auto& c : cases) {
        ChokeTable t;
        Status refused = read_choke_table("bad", c.text, t);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_NE(refused->reason.find(c.why), std::string::npos) << c.what << ": " << refused->reason;
    }
}

std::filesystem::path table_folder() { return shipped_folder("choke"); }

TEST(ChokeTable, EveryShippedTableIsBuiltInWordForWordAndReads)
{
    std::vector<std::string> problems;
    std::size_t read = shipped_chokes(&problems).size();
    expect_built_in_word_for_word(table_folder(), shipped_choke_tables(), read, problems);
}

// The generator's own figures for each table, NAME.efficiency.txt: f/D,
// aperture efficiency with the feed at its best position, and that
// position in wavelengths ahead of the mouth; and at each of those f/D the
// fit's position the best of all 901 it could take.
class ShippedChoke : public testing::TestWithParam<const char*> {};

// One design a test, so that the designs are recomputed side by side.
TEST_P(ShippedChoke, EfficienciesRecomputedFromTheTablesMatchTheGenerators)
{
    const ChokeTable* table = nullptr;
    for (const ChokeTable& t : shipped_chokes())
        if (t.design.name == GetParam())
            table = &t;
    if (!table)
        GTEST_SKIP() << "no table " << GetParam() << " is shipped";
    const ChokeTable& t = *table;
    FeedPattern p = choke_pattern(*t.at(1.0));
    FocusSweep sweep(p);
    int rows = expect_generator_figures(table_folder(), t.design.name, p, [&](double fd, const ChokeFit& fit) {
        // The coarse-then-fine search finds the best of every position.
        ChokeFit all{0.002 * -300, sweep.at(0.002 * 300, fd)};
        for (int i = -299; i <= 600; ++i) {
            DishIllumination d = sweep.at(-0.002 * i, fd);
            if (d.aperture > all.dish.aperture)
                all = ChokeFit{0.002 * i, d};
        }
        EXPECT_EQ(fit.position, all.position) << t.design.name << " at f/D " << fd;
        EXPECT_EQ(fit.dish.aperture, all.dish.aperture) << t.design.name << " at f/D " << fd;
    });
    EXPECT_GT(rows, 10) << t.design.name;
}

INSTANTIATE_TEST_SUITE_P(ChokeTable, ShippedChoke, testing::Values("published", "s005", "h0375", "h030", "d080"));

// Every table that is shipped is one of the designs above.
TEST(ChokeTable, EveryShippedTableIsRecomputed)
{
    for (const ChokeTable& t : shipped_chokes())
        EXPECT_TRUE(t.design.name == "published" || t.design.name == "s005" || t.design.name == "h0375"
                    || t.design.name == "h030" || t.design.name == "d080")
            << t.design.name;
}

// Never a blend: the design chosen is one of the tables, the best at that
// f/D, and none where even the best falls short of 75 %.
TEST(ChokeCatalogue, ChoosesTheBestDesignAndNoneBelowSeventyFivePercent)
{
    const std::vector<ChokeTable>& tables = shipped_chokes();
    if (tables.empty())
        GTEST_SKIP() << "no choke tables are shipped";
    for (double fd : {0.30, 0.38, 0.42, 1.0}) {
        ChokeChoice choice = choose_choke(tables, fd);
        ASSERT_TRUE(choice.table);
        for (const ChokeTable& t : tables)
            EXPECT_LE(choke_fit(choke_pattern(*t.at(1.0)), fd).dish.aperture, choice.fit.dish.aperture + 1e-12);
        EXPECT_EQ(choice.fits(), choice.fit.dish.aperture >= 0.75);
    }
    EXPECT_TRUE(choose_choke(tables, 0.38).fits());
    EXPECT_FALSE(choose_choke(tables, 1.0).fits());
}

}  // namespace
