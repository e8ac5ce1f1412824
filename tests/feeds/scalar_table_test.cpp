// The scalar feeds' tables: the design read from a table's header (with a
// cone and without), what is refused, and every shipped table built in
// word for word, its rings where its generator put them and its
// efficiencies recomputed against those the generator printed.
#include "feeds/scalar_catalogue.h"
#include "feeds/scalar_table.h"

#include "support/feed_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

constexpr double pi = 3.14159265358979323846;

const char* const cone_header =
    "# Dimensions in wavelengths at f0: waveguide inside diameter D 0.710,\n"
    "# a cone from it to the mouth of inside diameter M 1.400, cone length L 1.000 (along the axis),\n"
    "# ring count n 3, radial gap w 0.150 between the walls (the first from the cone's outside\n"
    "# at the mouth), ring depth h 0.270 (opening to back plate), set-back s 0.000 (the rings'\n"
    "# openings behind the mouth), walls 0.05.\n"
    "# TE11 (E along y) launched 1.900 behind the mouth; the tube is closed 2.393 behind the mouth.\n";

const char* const open_header =
    "# Dimensions in wavelengths at f0: waveguide inside diameter D 0.710,\n"
    "# no cone (the guide's own mouth): mouth inside diameter M 0.710, cone length L 0.000,\n"
    "# ring count n 2, radial gap w 0.120 between the walls (the first from the cone's outside\n"
    "# at the mouth), ring depth h 0.250 (opening to back plate), set-back s 0.100 (the rings'\n"
    "# openings behind the mouth), walls 0.05.\n";

// E = H = cos^2 theta in front of the mouth at every frequency.
std::string cos2_table(const std::string& header, const std::vector<double>& ratios = {0.98, 1.00, 1.02})
{
    return ::cos2_table(header, ratios);
}

TEST(ScalarTable, ReadsTheDesignWithAConeAndWithout)
{
    ScalarTable t;
    Status unread = read_scalar_table("cone", cos2_table(cone_header), t);
    ASSERT_FALSE(unread) << unread->reason;
    const ScalarDesign& d = t.design;
    EXPECT_EQ(d.name, "cone");
    EXPECT_DOUBLE_EQ(d.D, 0.71);
    EXPECT_DOUBLE_EQ(d.M, 1.40);
    EXPECT_DOUBLE_EQ(d.L, 1.00);
    EXPECT_EQ(d.rings, 3);
    EXPECT_DOUBLE_EQ(d.w, 0.15);
    EXPECT_DOUBLE_EQ(d.h, 0.27);
    EXPECT_DOUBLE_EQ(d.s, 0.0);
    EXPECT_DOUBLE_EQ(d.wall, 0.05);
    EXPECT_EQ(d.launch, 1.9);
    EXPECT_EQ(d.tube_closed, 2.393);
    ASSERT_EQ(t.cuts.size(), 3u);
    // The rings stand outward from the cone's outside at the mouth, a gap
    // and a wall at a time; the cone widens linearly from its throat.
    EXPECT_NEAR(d.ring_inside(1), 1.40 + 2 * 0.05 + 2 * 0.15, 1e-12);
    EXPECT_NEAR(d.ring_inside(3), 1.40 + 2 * (0.05 + 0.15 + 0.05 + 0.15 + 0.05 + 0.15), 1e-12);
    EXPECT_NEAR(d.outside(), 2.70, 1e-12);
    EXPECT_NEAR(d.inside_at(-1.5), 0.71, 1e-12);
    EXPECT_NEAR(d.inside_at(-0.5), (0.71 + 1.40) / 2, 1e-12);
    EXPECT_NEAR(d.inside_at(0), 1.40, 1e-12);

    unread = read_scalar_table("open", cos2_table(open_header), t);
    ASSERT_FALSE(unread) << unread->reason;
    EXPECT_DOUBLE_EQ(t.design.M, 0.71);
    EXPECT_DOUBLE_EQ(t.design.L, 0.0);
    EXPECT_EQ(t.design.rings, 2);
    EXPECT_DOUBLE_EQ(t.design.s, 0.10);
    EXPECT_FALSE(t.design.launch);
    EXPECT_NEAR(t.design.inside_at(-0.2), 0.71, 1e-12);
}

TEST(ScalarTable, RefusesWhatIsNotATable)
{
    std::string good = cos2_table(cone_header);
    std::string half_ring = good;
    half_ring.replace(half_ring.find("ring count n 3"), 14, "ring count n 2.5");
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } cases[] = {
        {"no ring count", without(good, "# ring count"), "its header gives no design"},
        {"half a ring", half_ring, "its header gives no design"},
        {"no cone length", without(good, "# a cone"), "its header gives no design"},
        {"no sphere power", without(good, "# power 0.98 "), "no whole-sphere power for f/f0 = 0.98"},
        {"no cuts at f0", cos2_table(cone_header, {0.98, 1.02}), "no cuts at f/f0 = 1"},
        {"a short row", good + "1 181 0 0\n", "is not six numbers"},
    };
    for (const auto& c : cases) {
        ScalarTable t;
        Status refused = read_scalar_table("bad", c.text, t);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_NE(refused->reason.find(c.why), std::string::npos) << c.what << ": " << refused->reason;
    }
}

std::filesystem::path table_folder() { return shipped_folder("scalar"); }

TEST(ScalarTable, EveryShippedTableIsBuiltInWordForWordAndReads)
{
    std::vector<std::string> problems;
    std::size_t read = shipped_scalars(&problems).size();
    expect_built_in_word_for_word(table_folder(), shipped_scalar_tables(), read, problems);
}

// Each shipped table against its generator: the rings' diameters its
// header lists ("Ring inside/outside diameters 1.800/1.900, ..."), and the
// centre-fed dish's efficiency with the feed at its best position at every
// f/D of NAME.efficiency.txt (the generator's own integration, in numpy).
TEST(ScalarTable, ShippedTablesAgreeWithTheirGenerator)
{
    for (const ScalarTable& t : shipped_scalars()) {
        SCOPED_TRACE(t.design.name);
        std::string text = read_file((table_folder() / (t.design.name + ".txt")).string());
        const std::string label = "Ring inside/outside diameters ";
        std::size_t at = text.find(label);
        ASSERT_NE(at, std::string::npos);
        std::istringstream rings(text.substr(at + label.size(), text.find(';', at) - at - label.size()));
        for (int k = 1; k <= t.design.rings; ++k) {
            double inside = 0, outside = 0;
            char slash = 0, comma = 0;
            ASSERT_TRUE(rings >> inside >> slash >> outside) << "ring " << k;
            if (k < t.design.rings)
                rings >> comma;
            EXPECT_NEAR(t.design.ring_inside(k), inside, 0.0005) << "ring " << k;
            EXPECT_NEAR(t.design.ring_outside(k), outside, 0.0005) << "ring " << k;
        }

        int rows = expect_generator_figures(table_folder(), t.design.name, choke_pattern(*t.at(1.0)));
        // f/D 0.30 to 0.90 at 0.01.
        EXPECT_EQ(rows, 61);
    }
}

}  // namespace
