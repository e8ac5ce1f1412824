// The horns' full-wave tables: every shipped table reads and makes a full
// grid, the corrected model gives back a node's own full-wave cuts, and
// the corrected model against full-wave runs of horns that are not nodes
// (share/feeds/horn_checks.txt: the horns feed sizes for a table of dishes,
// put through the program's full-wave check), within 2 points of aperture
// efficiency on every one.
#include "feeds/embedded_files.h"
#include "feeds/feed_dish.h"
#include "feeds/horn_tables.h"
#include "pattern/feed_analysis.h"

#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

constexpr double c = 299792456.0;

TEST(HornTables, EveryShippedTableReadsIntoAFullGridPerFamily)
{
    const HornTables& t = shipped_horn_tables();
    EXPECT_TRUE(t.refused.empty()) << t.refused.front();
    for (HornFamily f : {HornFamily::pyramidal, HornFamily::conical, HornFamily::open_guide})
        EXPECT_FALSE(t.axes(f).empty()) << "family " << static_cast<int>(f) << " has no full grid";
}

TEST(HornTables, RefusesATableWithoutItsHornOrItsCuts)
{
    HornNode n;
    std::string why;
    EXPECT_FALSE(read_horn_node("x", "# power 1.00 2\n1.00 0 1 0 1 0\n", n, why));
    EXPECT_NE(why.find("no horn"), std::string::npos) << why;
    EXPECT_FALSE(read_horn_node("x", "# dimensions conical 0.7 1.5 2\n# power 1.00 2\n1.00 0 1 0 1 0\n", n, why));
    EXPECT_NE(why.find("180 degrees"), std::string::npos) << why;
    EXPECT_FALSE(read_horn_node("x", "# dimensions conical 0.7 1.5 2\n1.00 0 1 0 1 0\n1.00 2 1 0 1 0\n", n, why));
}

// At a node the difference added back is the node's own: the corrected
// cuts are the table's full-wave cuts, for the horn scaled to another
// frequency.
TEST(HornTables, ANodesCorrectedCutsAreItsFullWaveCuts)
{
    const HornTables& t = shipped_horn_tables();
    int compared = 0;
    for (const EmbeddedFile& f : shipped_horn_tables_text()) {
        HornNode n;
        std::string why;
        ASSERT_TRUE(read_horn_node(f.name, f.text, n, why)) << why;
        std::vector<Complex> E, H;
        for (const std::string& line : lines_of(f.text)) {
            double ratio, deg, er, ei, hr, hi;
            if (line[0] != '#' && std::istringstream(line) >> ratio >> deg >> er >> ei >> hr >> hi) {
                E.emplace_back(er, ei);
                H.emplace_back(hr, hi);
            }
        }
        double l = 52.05;  // 5760 MHz
        FeedPattern p;
        if (n.family == HornFamily::pyramidal) {
            p = pyramid_pattern(
                PyramidDimensions{l, n.size[0] * l, n.size[1] * l, n.size[2] * l, n.size[3] * l, n.size[4] * l}, t);
        } else {
            ConeDimensions d;
            d.wavelength = l;
            d.guide_dia = n.size[0] * l;
            d.mouth_dia = n.family == HornFamily::open_guide ? d.guide_dia : n.size[1] * l;
            d.axial_length = n.size[2] * l;
            p = cone_pattern(d, n.family, t);
        }
        auto per_degree = static_cast<std::size_t>(p.steps_90 / 90);
        for (std::size_t deg : {0u, 30u, 60u, 90u, 135u, 180u}) {
            EXPECT_LT(std::abs(p.E[deg * per_degree] - E[deg]), 2e-3) << f.name << " E-plane at " << deg;
            EXPECT_LT(std::abs(p.H[deg * per_degree] - H[deg]), 2e-3) << f.name << " H-plane at " << deg;
        }
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

struct Check {
    std::string name, kind, dish;
    double freq = 0;
    std::vector<double> mm;
    double feed = 0, full = 0, aperture = 0;
};

std::vector<Check> checks()
{
    std::vector<Check> out;
    std::string text = read_file((std::filesystem::path(QUELMIR_TEST_DATA) / ".." / "share" / "feeds" / "horn_checks.txt").string());
    for (const std::string& line : lines_of(text)) {
        if (line.empty() || line[0] == '#')
            continue;
        Check k;
        std::istringstream in(line);
        in >> k.name >> k.kind >> k.freq;
        std::string w;
        while (in >> w && w != "|")
            k.mm.push_back(std::stod(w));
        while (in >> w && w != "|")
            k.dish += (k.dish.empty() ? "" : " ") + w;
        in >> k.feed >> k.full >> k.aperture;
        out.push_back(k);
    }
    return out;
}

FeedDish dish_of(const std::string& words, double wavelength)
{
    std::istringstream in(words);
    std::string kind;
    in >> kind;
    FeedDish d;
    if (kind == "fd") {
        in >> d.f_over_D;
        d.diameter = 100 * wavelength;
        return d;
    }
    d.offset = true;
    std::string more;
    in >> d.focal >> d.width >> more;
    if (more == "clearance")
        in >> d.clearance;
    else
        d.clearance = feed_clearance(d.focal, d.width, std::stod(more));
    return d;
}

TEST(HornTables, TheCorrectedModelIsWithinTwoPointsOfFullWaveOnEveryCheckedHorn)
{
    std::vector<Check> all = checks();
    ASSERT_FALSE(all.empty());
    const HornTables& t = shipped_horn_tables();
    double worst = 0, worst_aperture = 0;
    for (const Check& k : all) {
        double l = c / (k.freq * 1e6) * 1e3;
        FeedPattern p;
        if (k.kind == "pyramidal_horn")
            p = pyramid_pattern(PyramidDimensions{l, k.mm[0], k.mm[1], k.mm[2], k.mm[3], k.mm[4]}, t);
        else if (k.kind == "conical_horn") {
            ConeDimensions d;
            d.wavelength = l;
            d.guide_dia = k.mm[0];
            d.mouth_dia = k.mm[1];
            d.axial_length = k.mm[2];
            p = cone_pattern(d, HornFamily::conical, t);
        } else
            continue;
        FeedAnalysis a = analyse_pattern(p);
        double got = 100 * light_dish(a.pattern, a.focus_mm, dish_of(k.dish, l)).aperture;
        EXPECT_NEAR(got, k.full, 2.0) << k.name << ": corrected model " << got << " %, full wave " << k.full
                                      << " %, aperture model " << k.aperture << " %";
        worst = std::max(worst, std::fabs(got - k.full));
        worst_aperture = std::max(worst_aperture, std::fabs(k.aperture - k.full));
    }
    std::cout << "corrected model within " << worst << " points of full wave; the aperture model within "
              << worst_aperture << "\n";
}

}  // namespace
