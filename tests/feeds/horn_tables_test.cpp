// The horns' full-wave tables: every shipped table reads, a horn built at a node's size gets back the node's own full-wave
// field, and the figures feed states for the horns it sizes for a table of
// dishes (share/feeds/horn_checks.txt: each horn as -o writes it, put
// through the program's full-wave check, on the builder's guide or
// another band's) within 2 points of full wave on every one.
#include "feeds/candidates.h"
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

TEST(HornTables, EveryShippedTableReads)
{
    // A failed table is reported by its first reason. The streamed refused.front() is evaluated
    // only when the expectation fails, so it is not called on an empty list.
    const HornTables& t = shipped_horn_tables();
    EXPECT_TRUE(t.refused.empty()) << t.refused.front();
    // The last test dereferences what nearest_node returns for the pyramidal and conical families
    // without a check, so it depends on tables being present here.
    for (HornFamily f : {HornFamily::pyramidal, HornFamily::conical, HornFamily::open_guide})
        EXPECT_TRUE(t.has(f)) << "family " << static_cast<int>(f) << " has no table";
}

TEST(HornTables, RefusesATableWithoutItsHornOrItsCuts)
{
    HornNode n;
    // The first text has no dimensions line, the second stops at 0 degrees, and the third goes
    // from 0 to 2 degrees, leaving out 1.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"# power 1.00 2\n1.00 0 1 0 1 0\n", "no horn"},
        {"# dimensions conical 0.7 1.5 2\n# power 1.00 2\n1.00 0 1 0 1 0\n", "180 degrees"},
        {"# dimensions conical 0.7 1.5 2\n1.00 0 1 0 1 0\n1.00 2 1 0 1 0\n", "the next whole degree"},
    };
    for (const auto& k : cases) {
        // Only the refusal is looked at: n is shared by the cases and nothing reads it afterwards.
        Status refused = read_horn_node("x", k.text, n);
        ASSERT_TRUE(refused) << k.text;
        EXPECT_NE(refused->reason.find(k.why), std::string::npos) << refused->reason;
    }
}

// A horn built at a node's size, at another frequency, has the table's
// full-wave cuts and rings.
TEST(HornTables, AHornAtANodesSizeHasItsFullWaveField)
{
    // Counted so that an empty list of embedded tables fails instead of passing with nothing
    // compared.
    int compared = 0;
    for (const EmbeddedFile& f : shipped_horn_tables_text()) {
        HornNode n;
        Status unread = read_horn_node(f.name, f.text, n);
        ASSERT_FALSE(unread) << unread->reason;
        std::vector<Complex> E, H, co;
        std::vector<double> power;
        // The expected values are read from the text here, apart from read_horn_node. Rows are
        // appended in file order, so E[30] is the 30 degree row only because the rows run from 0
        // in whole degrees.
        for (const std::string& line : lines_of(f.text)) {
            double ratio, deg, er, ei, hr, hi;
            std::string hash, label;
            if (line[0] != '#' && std::istringstream(line) >> ratio >> deg >> er >> ei >> hr >> hi) {
                E.emplace_back(er, ei);
                H.emplace_back(hr, hi);
            } else if (std::istringstream(line) >> hash >> label >> deg >> er >> ei >> hr && label == "ring") {
                // A ring line holds the degree, the co-polar value's real and imaginary parts,
                // then the power. The variable hr, the H-plane's real part in a cut row, carries
                // that power here.
                co.emplace_back(er, ei);
                power.push_back(hr);
            }
        }
        // Node sizes are in wavelengths, so multiplying by l gives the same electrical size at
        // this frequency: a cone of 0.7, 1.5 and 2 becomes 36.4, 78.1 and 104.1 mm.
        double l = 52.05;  // 5760 MHz
        FeedPattern ap;
        if (n.family == HornFamily::pyramidal) {
            ap = sample_pattern(PyramidAperture(PyramidDimensions{l, n.size[0] * l, n.size[1] * l, n.size[2] * l,
                                                                  n.size[3] * l, n.size[4] * l}),
                                l);
        } else {
            ConeDimensions d;
            d.wavelength = l;
            d.guide_dia = n.size[0] * l;
            // An open guide has no flare, so its mouth takes the guide's diameter and size[1] is
            // passed over; size[2] is still its length.
            d.mouth_dia = n.family == HornFamily::open_guide ? d.guide_dia : n.size[1] * l;
            d.axial_length = n.size[2] * l;
            ap = sample_pattern(ConeAperture(d), l);
        }
        FeedPattern p = node_pattern(ap, n);
        // Turns degrees into sample indices. With steps_90 at 360 there are 4 samples a degree and
        // 30 degrees is sample 120; steps_90 has to be a multiple of 90, or the division drops a
        // remainder and the angles drift.
        auto per_degree = static_cast<std::size_t>(p.steps_90 / 90);
        for (std::size_t deg : {0u, 30u, 60u, 90u, 135u, 180u}) {
            // The values are complex, so the size of the difference catches an error of phase as
            // well as of amplitude.
            EXPECT_LT(std::abs(p.E[deg * per_degree] - E[deg]), 2e-3) << f.name << " E-plane at " << deg;
            EXPECT_LT(std::abs(p.H[deg * per_degree] - H[deg]), 2e-3) << f.name << " H-plane at " << deg;
            EXPECT_LT(std::abs(p.co_ring[deg * per_degree] - co[deg]), 1e-2) << f.name << " co-polar ring at " << deg;
            EXPECT_NEAR(p.power_ring[deg * per_degree], power[deg], 1e-2) << f.name << " power ring at " << deg;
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

// Each line reads: name, kind, MHz, the sizes in mm, a bar, the dish's words, a bar, then three
// efficiencies in %. The bars are needed because the number of sizes depends on the kind.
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

// Two forms are read: "fd" with a ratio gives a centre-fed dish, and any other first word an
// offset one, with focal length, width, and either "clearance" and its value or the height.
FeedDish dish_of(const std::string& words, double wavelength)
{
    std::istringstream in(words);
    std::string kind;
    in >> kind;
    FeedDish d;
    if (kind == "fd") {
        in >> d.f_over_D;
        // The words give a ratio but no diameter, so one is made from the wavelength: 2892 mm at
        // 28.92 mm.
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

// Feed's own figure for each horn (before blockage, which full wave does
// not see), recomputed as feed makes it: the horn as built on its node;
// the dual-mode feed by the aperture model.
TEST(HornTables, FeedsFiguresAreWithinTheirStatedErrorOfFullWaveOnEveryCheckedHorn)
{
    std::vector<Check> all = checks();
    ASSERT_FALSE(all.empty());
    const HornTables& t = shipped_horn_tables();
    // These only feed the printed summary; pass or fail is decided horn by horn.
    double worst = 0, worst_aperture = 0, worst_dual = 0;
    for (const Check& k : all) {
        // Wavelength in mm from MHz: 10368 gives about 28.92.
        double l = c / (k.freq * 1e6) * 1e3;
        FeedPattern p;
        bool dual = k.kind == "dual-mode_feed";
        if (k.kind != "pyramidal_horn" && k.kind != "conical_horn" && !dual)
            continue;  // a choke design won that dish: its tables are checked elsewhere
        if (k.kind == "pyramidal_horn") {
            // All five sizes shape the aperture, but the node is looked up by the last three
            // alone, in wavelengths.
            PyramidDimensions d{l, k.mm[0], k.mm[1], k.mm[2], k.mm[3], k.mm[4]};
            p = node_pattern(sample_pattern(PyramidAperture(d), l),
                             *nearest_node(t, HornFamily::pyramidal, {k.mm[2] / l, k.mm[3] / l, k.mm[4] / l}));
        } else {
            ConeDimensions d;
            d.wavelength = l;
            d.guide_dia = k.mm[0];
            d.mouth_dia = k.mm[1];
            d.axial_length = k.mm[2];
            // Set before sampling, since the dual-mode feed keeps the aperture model's pattern
            // while the plain cone's is then corrected by its nearest node. Only the dual-mode
            // line needs a fourth size.
            d.dual_mode = dual;
            if (dual)
                d.straight_length = k.mm[3];
            p = sample_pattern(ConeAperture(d), l);
            if (!dual)
                p = node_pattern(p, *nearest_node(t, HornFamily::conical, {k.mm[1] / l, k.mm[2] / l}));
        }
        FeedAnalysis a = analyse_pattern(p);
        // The dish is lit with the analysed pattern and the focus found with it, not the raw
        // samples; the fraction becomes % to match the file.
        double got = 100 * light_dish(a.pattern, a.focus_mm, dish_of(k.dish, l)).aperture;
        double allowed = dual ? dual_mode_model_error : corrected_model_error;
        EXPECT_NEAR(got, k.full, allowed) << k.name << ": " << got << " %, full wave " << k.full
                                          << " %, aperture model " << k.aperture << " %";
        (dual ? worst_dual : worst) = std::max(dual ? worst_dual : worst, std::fabs(got - k.full));
        if (!dual)
            worst_aperture = std::max(worst_aperture, std::fabs(k.aperture - k.full));
    }
    std::cout << "horns within " << worst << " points of full wave (the aperture model alone within "
              << worst_aperture << "); the dual-mode feed within " << worst_dual << "\n";
}

}  // namespace
