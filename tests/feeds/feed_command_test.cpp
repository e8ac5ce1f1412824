// `quelmir feed` as a builder runs it: the feed chosen for deep, medium
// and shallow centre-fed dishes and two offset dishes, the refusals, and
// -o, whose horn templates must be the very files the menu writes for the
// same dimensions.
#include "feeds/choke_catalogue.h"
#include "feeds/feed_command.h"

#include "console/units.h"
#include "support/dialogue.h"
#include "support/program_run.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <vector>
#include <sstream>
#include <complex>

namespace {

struct Chosen {
    std::string kind;
    double efficiency = -1;  // %
};

Chosen chosen(const std::string& out)
{
    std::smatch m;
    Chosen c;
    if (std::regex_search(out, m, std::regex("CHOSEN: ([a-z -]+?)(, design [a-z0-9]+)?, aperture efficiency ([0-9.]+) %")))
        c = Chosen{m[1], std::stod(m[3])};
    return c;
}

// A dimension of the chosen design as the report gives it, in `unit`.
double dimension(const std::string& out, const std::string& name, const std::string& unit = "mm")
{
    std::smatch m;
    if (std::regex_search(out, m, std::regex("  " + name + " = ([0-9.]+) " + unit)))
        return std::stod(m[1]);
    ADD_FAILURE() << name << " not in\n" << out;
    return 0;
}

// The feed chosen for one dish and its aperture efficiency, to a tenth of
// a point either way; each dish a test of its own, so that they run side
// by side.
struct DishCase {
    const char* dish;
    const char* kind;
    double efficiency;  // %; below 0: the catalogue's best choke design at f/D 0.38
    bool needs_chokes;
};

// The dish's options name the case in the test's name.
void PrintTo(const DishCase& c, std::ostream* os) { *os << c.dish; }

class FeedChoice : public testing::TestWithParam<DishCase> {};

// The best aperture efficiency, %, that the choke tables' generator found
// for a centre-fed dish of this f/D among the shipped designs, by its own
// physical optics (NAME.efficiency.txt beside each table).
double best_generated_choke(double f_over_D)
{
    char key[16];
    std::snprintf(key, sizeof key, "\n%.2f ", f_over_D);
    double best = 0;
    for (const ChokeTable& t : shipped_chokes()) {
        std::string lit = read_file(std::string(QUELMIR_TEST_DATA) + "/../share/feeds/choke/" + t.design.name
                                    + ".efficiency.txt");
        auto at = lit.find(key);
        double e = 0;
        if (at != std::string::npos && std::sscanf(lit.c_str() + at + std::strlen(key), "%lf", &e) == 1)
            best = std::max(best, e);
    }
    return 100 * best;
}

TEST_P(FeedChoice, ChoosesAFeedForEachKindOfDish)
{
    const DishCase& c = GetParam();
    bool chokes = !shipped_chokes().empty();
    if (c.needs_chokes && !chokes)
        GTEST_SKIP() << "no choke tables are built in";
    // The deep dish's feed is whichever checked choke design its table
    // puts first at f/D 0.38, as the catalogue finds it in process.
    TempFolder folder("feed_choice");
    ProgramRun r = run_quelmir(std::string("feed --freq 10368 ") + c.dish, folder.path);
    EXPECT_EQ(r.status, 0) << c.dish << "\n" << r.err;
    Chosen got = chosen(r.out);
    // Less the shadow of its front, which the first row of the table gives.
    std::smatch row;
    double block = std::regex_search(r.out, row, std::regex("% +([0-9.]+) % +[0-9.]+ % +[0-9.]+\n")) ? std::stod(row[1]) : 0;
    double efficiency = c.efficiency >= 0 ? c.efficiency : best_generated_choke(0.38) * block / 100;
    EXPECT_EQ(got.kind, c.kind) << c.dish << "\n" << r.out;
    EXPECT_NEAR(got.efficiency, efficiency, 0.15) << c.dish << "\n" << r.out;
    if (c.needs_chokes) {
        EXPECT_GE(got.efficiency, 78.0) << "a checked design lights a dish of f/D 0.38 at 78 to 80 %, less 1 % of shadow";
    }
}

INSTANTIATE_TEST_SUITE_P(FeedCommand, FeedChoice,
                         testing::Values(DishCase{"--diameter 900 --fd 0.38", "choke-ring feed", -1, true},
                                         DishCase{"--diameter 600 --fd 0.5", "conical horn", 73.9, false},
                                         DishCase{"--diameter 1200 --depth 50", "pyramidal horn", 68.2, false},
                                         // The 80 x 73 cm TV dish: its planar rim puts the near edge
                                         // 65 mm above the parabola's axis. The scalar feed's
                                         // table beats the best horn there.
                                         DishCase{"--focal 480 --width 730 --height 800", "scalar feed", 73.3,
                                                  false},
                                         DishCase{"--focal 360 --width 540 --clearance 30", "scalar feed", 73.5,
                                                  false},
                                         DishCase{"--diameter 900 --fd 0.65 --guide-dia 19", "dual-mode feed", 77.3,
                                                  false},
                                         // The 34.7 mm cone nets 72.6 %; the 188.0 mm one, 5.3
                                         // wavelengths longer, nets 73.4 %, short of the 1.06
                                         // points that a wavelength's 0.2 asks of that length.
                                         DishCase{"--diameter 900 --fd 0.8 --guide-dia 20", "conical horn", 72.6,
                                                  false}));

// A centre-fed dish's aperture efficiency lit by a body of revolution
// from its table's cuts at f/f0 = `ratio`, worked out here on its own:
// 4 pi cot^2(psi0/2) / P |integral of (E + H)/2 exp(j k d cos psi)
// tan(psi/2) over 0 to psi0|^2, the cuts referred to the focus d
// wavelengths (at f0) behind the mouth, P the table's whole-sphere power.
double table_efficiency(const std::string& name, double ratio, double f_over_D, double d)
{
    std::istringstream in(read_file(std::string(QUELMIR_TEST_DATA) + "/../share/feeds/choke/" + name + ".txt"));
    std::vector<std::complex<double>> co;
    double power = 0;
    std::string line;
    while (std::getline(in, line)) {
        double r = 0, theta = 0, a = 0, b = 0, e = 0, f = 0;
        if (std::sscanf(line.c_str(), "# power %lf %lf", &r, &a) == 2 && std::fabs(r - ratio) < 1e-9)
            power = a;
        else if (line[0] != '#' && std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf", &r, &theta, &a, &b, &e, &f) == 6
                 && std::fabs(r - ratio) < 1e-9)
            co.push_back(0.5 * std::complex<double>(a + e, b + f));
    }
    if (co.size() != 181 || !(power > 0))
        return NAN;
    double psi0 = 2 * std::atan(1 / (4 * f_over_D)), k = 2 * M_PI * ratio;
    const int n = 4000;
    std::complex<double> sum = 0;
    for (int i = 0; i <= n; ++i) {
        double psi = psi0 * i / n, x = psi * 180 / M_PI;
        auto j = std::min<std::size_t>(static_cast<std::size_t>(x), 179);
        std::complex<double> field = co[j] + (x - static_cast<double>(j)) * (co[j + 1] - co[j]);
        sum += (i == 0 || i == n ? 0.5 : 1.0) * field * std::polar(1.0, k * d * std::cos(psi)) * std::tan(psi / 2);
    }
    sum *= psi0 / n;
    return 4 * M_PI / std::pow(std::tan(psi0 / 2), 2) / power * std::norm(sum);
}

// The choke feed's figures 2 % below and above its frequency, the feed
// held where it stands at its own: its table's cuts at f/f0 0.98 and 1.02
// on the dish, less the ring's shadow. At f0 the same sum gives the
// generator's 79.67 %.
TEST(FeedCommand, TheFiguresTwoPercentOffTheFrequencyAreTheTablesThere)
{
    if (shipped_chokes().empty())
        GTEST_SKIP() << "no choke tables are built in";
    EXPECT_NEAR(table_efficiency("h0375", 1.00, 0.38, 0.030), 0.7967, 0.0002);
    TempFolder folder("feed_two_percent");
    ProgramRun r = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.38", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("choke-ring feed .*\\(([a-z0-9]+)\\) .* ([0-9.]+) % +[0-9.]+ % +[0-9.]+\n")))
        << r.out;
    const std::string name = m[1];
    double block = std::stod(m[2]) / 100;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("Phase centre ([0-9.]+) mm behind the mouth"))) << r.out;
    double d = std::stod(m[1]) / (299.792456 / 10.368);
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("\\(-2 %\\) = ([0-9.]+) %, at [0-9]+ MHz \\(\\+2 %\\) = ([0-9.]+) %")))
        << r.out;
    EXPECT_NEAR(std::stod(m[1]), 100 * block * table_efficiency(name, 0.98, 0.38, d), 0.08) << r.out;
    EXPECT_NEAR(std::stod(m[2]), 100 * block * table_efficiency(name, 1.02, 0.38, d), 0.08) << r.out;
}

// The table's rows: each serving kind's blockage and net efficiency, %.
struct Row {
    double block = 0, net = 0;
    double unblocked() const { return net / block * 100; }
};

std::map<std::string, Row> rows(const std::string& out)
{
    std::map<std::string, Row> r;
    std::regex line("(pyramidal horn|conical horn|dual-mode feed|open waveguide|choke-ring feed) .* ([0-9.]+) % +([0-9.]+) % +[-0-9.]+");
    for (const std::string& l : lines_of(out)) {
        std::smatch m;
        if (std::regex_match(l, m, line))
            r[m[1]] = Row{std::stod(m[2]), std::stod(m[3])};
    }
    return r;
}

// On a small deep dish the choke ring lights best, but its 61 mm ring
// hides the middle of a 250 mm aperture: a horn wins on the net figure.
TEST(FeedCommand, TheFrontsShadowDecidesASmallDeepDishsFeed)
{
    if (shipped_chokes().empty())
        GTEST_SKIP() << "no choke tables are built in";
    TempFolder folder("feed_blockage");
    ProgramRun r = run_quelmir("feed --freq 10368 --diameter 250 --fd 0.35", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, Row> table = rows(r.out);
    Chosen got = chosen(r.out);
    ASSERT_TRUE(table.count("choke-ring feed") && table.count(got.kind)) << r.out;
    const Row& choke = table["choke-ring feed"];
    const Row& winner = table[got.kind];
    EXPECT_NE(got.kind, "choke-ring feed") << r.out;
    EXPECT_GT(choke.unblocked(), winner.unblocked() + 5) << r.out;
    EXPECT_LT(choke.net, winner.net) << r.out;
    EXPECT_NEAR(got.efficiency, winner.net, 0.05);
    EXPECT_NE(r.out.find("Note: the choke-ring feed's front is 24.4 % of the dish's diameter across"), std::string::npos)
        << r.out;
    // Three 8 mm struts shade every feed more.
    ProgramRun struts = run_quelmir("feed --freq 10368 --diameter 250 --fd 0.35 --struts 3 --strut-width 8", folder.path);
    ASSERT_EQ(struts.status, 0) << struts.err;
    for (const auto& [kind, row] : rows(struts.out))
        EXPECT_LT(row.block, table[kind].block - 3) << kind << "\n" << struts.out;
}

// A centre disc of a fraction a of a dish's area, on a field that falls
// from the centre to the rim, keeps at most (1 - a)^2 of its gain, the
// figure of a uniform field.
double most_kept_by(double front_area_mm2, double diameter)
{
    double a = front_area_mm2 / (3.14159265358979 * diameter * diameter / 4);
    return 100 * (1 - a) * (1 - a);
}

// On a 1 m dish of f/D 2 at 1296 MHz the horn that lights best is a big
// one, whose shadow takes most of the gain: the horns are sized on the
// figure net of their shadow, as they are ranked.
TEST(FeedCommand, TheHornsAreSizedOnTheirFigureNetOfTheShadow)
{
    TempFolder folder("feed_net_size");
    ProgramRun r = run_quelmir("feed --freq 1296 --diameter 1000 --fd 2", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m,
                                  std::regex("pyramidal horn +mouth ([0-9.]+) mm x ([0-9.]+) mm, .* ([0-9.]+) % +([0-9.]+) % "
                                             "+([0-9.]+) % +([0-9.]+) % +[-0-9.]+\n")))
        << r.out;
    double H = std::stod(m[1]), E = std::stod(m[2]), spill = std::stod(m[3]), illum = std::stod(m[4]);
    double block = std::stod(m[5]), net = std::stod(m[6]);
    // The horn sized on its figure alone, 786.4 x 624.8 mm, keeps at most
    // 14.0 % of the gain whatever it lights: the one chosen nets more.
    EXPECT_NEAR(most_kept_by(786.4 * 624.8, 1000), 14.0, 0.05);
    EXPECT_GT(net, most_kept_by(786.4 * 624.8, 1000)) << r.out;
    EXPECT_LT(H * E, 786.4 * 624.8 / 2) << r.out;
    // Its own shadow within the uniform field's bound, and the net figure
    // the product of the three columns.
    EXPECT_LE(block, most_kept_by(H * E, 1000) + 0.05) << r.out;
    EXPECT_NEAR(net, spill * illum * block / 1e4, 0.1) << r.out;
    // The cone sized on its figure alone, 601.6 mm across, spilt 54.8 %
    // and lit 97.9 % (its table's node), and kept at most 40.7 %: 21.8 %
    // at best. The chosen feed nets more, and is the best row.
    EXPECT_NEAR(54.8 * 97.9 * most_kept_by(3.14159265358979 * 601.6 * 601.6 / 4, 1000) / 1e4, 21.8, 0.05);
    Chosen got = chosen(r.out);
    EXPECT_GT(got.efficiency, 21.8) << r.out;
    for (const auto& [kind, row] : rows(r.out))
        EXPECT_LE(row.net, got.efficiency) << kind << "\n" << r.out;
}

TEST(FeedCommand, ReportsTheOffsetDishsRimAimAndCrossPolarLoss)
{
    TempFolder folder("feed_offset");
    ProgramRun r = run_quelmir("feed --freq 10368 --focal 480 --width 730 --height 800", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Rim angles from the focus = 7.8 to 79.3 degrees"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("f/D 0.775 subtends the same"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("X-pol"), std::string::npos);
    EXPECT_NE(r.out.find("Aim the feed's axis 43.5 degrees from the parabola's axis, at the bisector of the rim angles"),
              std::string::npos)
        << r.out;
    // Two tapes from the phase centre, and the axis on the rim's chord
    // (tests/feeds/feed_placement_test.cpp works them out).
    EXPECT_NE(r.out.find("Tapes from the phase centre (at the focus): 482.2 mm to the middle of the rim's bottom edge, "
                         "809.5 mm to the middle of its top edge"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("The feed's axis crosses the rim's chord, bottom edge to top edge (800.0 mm), 298.7 mm from the "
                         "bottom edge."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("a focal length from O assumed none"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(-2 %) = "), std::string::npos);
}

// Aimed 10 degrees off the bisector the feed lights the rim unevenly: the
// aim is said, and the best feed does worse than the bisector's 72.1 %.
TEST(FeedCommand, AnOffsetDishsFeedAimedWhereAimSays)
{
    TempFolder folder("feed_aim");
    ProgramRun aimed = run_quelmir("feed --freq 10368 --focal 480 --width 730 --height 800 --aim 53.5", folder.path);
    ASSERT_EQ(aimed.status, 0) << aimed.err;
    EXPECT_NE(aimed.out.find("Feed aimed at 53.5 degrees from the axis, as --aim gives"), std::string::npos) << aimed.out;
    EXPECT_NE(aimed.out.find("Aim the feed's axis 53.5 degrees from the parabola's axis, as --aim gives"),
              std::string::npos)
        << aimed.out;
    EXPECT_LT(chosen(aimed.out).efficiency, 72.1 - 1);
}

// The offset dish of focal length 480 mm, 730 mm wide and 800 mm high
// across its rim, worked out by hand: its lower rim 65.37 mm from the
// axis, its rim angles 7.79 and 79.28 degrees, their bisector 43.54. The
// feed aimed there by --aim is the feed aimed by default: the same feed,
// the same figures.
double worked_bisector_degrees()
{
    double f = 480, w = 730, h = 800;
    double lower = (4 * f * std::sqrt(h * h - w * w) - w * w) / (2 * w), upper = lower + w;
    return std::atan(lower / (2 * f)) * 180 / M_PI + std::atan(upper / (2 * f)) * 180 / M_PI;
}

TEST(FeedCommand, AnAimAtTheBisectorIsTheDefaultAim)
{
    TempFolder folder("feed_bisector");
    const std::string dish = "feed --freq 10368 --focal 480 --width 730 --height 800";
    ProgramRun plain = run_quelmir(dish, folder.path);
    char aim[40];
    std::snprintf(aim, sizeof aim, " --aim %.4f", worked_bisector_degrees());
    ProgramRun aimed = run_quelmir(dish + aim, folder.path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(aimed.status, 0) << aimed.err;
    EXPECT_NE(plain.out.find("Aim at their bisector = 43.5 degrees"), std::string::npos) << plain.out;
    EXPECT_EQ(chosen(aimed.out).kind, chosen(plain.out).kind);
    EXPECT_EQ(chosen(aimed.out).efficiency, chosen(plain.out).efficiency) << aimed.out;
    EXPECT_GT(chosen(plain.out).efficiency, 70);
}

TEST(FeedCommand, CandidatesThatCannotServeSayWhy)
{
    TempFolder folder("feed_refused_candidates");
    // A large mouth on a small centre-fed dish is warned of, its shadow
    // counted.
    ProgramRun small = run_quelmir("feed --freq 10368 --diameter 300 --fd 0.9", folder.path);
    // The pyramidal horn chosen on its figure net of the shadow: 49.2 mm of
    // 300 mm.
    EXPECT_NE(small.out.find("Note: the pyramidal horn's front is 16.4 % of the dish's diameter across, more than 10 %: "
                             "its shadow takes "),
              std::string::npos)
        << small.out;
    // The builder's own guide rules out what it cannot feed.
    ProgramRun guided = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.38 --guide-dia 20", folder.path);
    EXPECT_NE(guided.out.find("pyramidal horn: it needs a rectangular waveguide"), std::string::npos) << guided.out;
    if (!shipped_chokes().empty()) {
        EXPECT_NE(guided.out.find("your waveguide is 0.692 wavelengths across; the checked designs need 0.71 (20.5 mm)"),
                  std::string::npos)
            << guided.out;
    }
}

// Every choke design lit on the dish and ranked on its figure with the
// other kinds: at f/D 0.30 the published design beats the horns though
// it reaches no 75 %, and at f/D 0.50 the best design is ranked in the
// table, not listed as one that cannot serve.
TEST(FeedCommand, ChokeDesignsRankedOnTheirFiguresNotCutOffAtAThreshold)
{
    if (shipped_chokes().empty())
        GTEST_SKIP() << "no choke tables are built in";
    TempFolder folder("feed_choke_rank");
    ProgramRun deep = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.30", folder.path);
    ASSERT_EQ(deep.status, 0) << deep.err;
    EXPECT_NE(deep.out.find("CHOSEN: choke-ring feed, design published, aperture efficiency 71.7 %"), std::string::npos)
        << deep.out;
    ProgramRun medium = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.50", folder.path);
    ASSERT_EQ(medium.status, 0) << medium.err;
    EXPECT_EQ(medium.out.find("no checked choke design fits"), std::string::npos) << medium.out;
    EXPECT_TRUE(rows(medium.out).count("choke-ring feed")) << medium.out;
    // Far from every design's dishes it is still refused, with its figure.
    ProgramRun tv = run_quelmir("feed --freq 10368 --focal 480 --width 730 --height 800", folder.path);
    EXPECT_NE(tv.out.find("choke-ring feed: no checked choke design fits f/D 0.78 (the best, "),
              std::string::npos)
        << tv.out;
}

// A circular guide near the choke design's own is taken for it, and the
// report says which guide the feed is built on.
TEST(FeedCommand, AChokeBuiltOnItsOwnGuideSaysSo)
{
    if (shipped_chokes().empty())
        GTEST_SKIP() << "no choke tables are built in";
    TempFolder folder("feed_choke_guide");
    ProgramRun r = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.38 --guide-dia 20.2", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Note: the choke-ring feed is built on its design's own guide, 20.53 mm inside, in place of "
                         "the 20.20 mm given"),
              std::string::npos)
        << r.out;
    ProgramRun own = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.38 --guide-dia 20.53", folder.path);
    EXPECT_EQ(own.out.find("Note: the choke-ring feed is built"), std::string::npos) << own.out;
}

// The dual-mode feed's mouth keeps TE12 cut off at +2 % with room for the
// building (48.9 mm at 10368 MHz was 0.2 mm under its limit), and TM11
// carried at -2 %; TE12's cut-off from its Bessel zero, pi D / 5.3314.
TEST(FeedCommand, TheDualModeMouthStaysClearOfBothCutoffs)
{
    TempFolder folder("feed_dual_mode");
    for (const char* fd : {"0.55", "0.65", "0.68"}) {
        ProgramRun r = run_quelmir(std::string("feed --freq 10368 --diameter 900 --guide-dia 19 --fd ") + fd, folder.path);
        ASSERT_EQ(r.status, 0) << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, std::regex("dual-mode feed +mouth ([0-9.]+) mm"))) << r.out;
        double mouth = std::stod(m[1]), wavelength = 299792456.0 / 10368e3;
        EXPECT_LE(3.14159265 * mouth / 5.3314 * 1.02, 0.985 * wavelength) << fd;
        EXPECT_GE(3.14159265 * mouth / 3.8317 / 1.02, wavelength) << fd;
    }
}

TEST(FeedCommand, RefusesWithOneLineAndItsStatus)
{
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"feed --diameter 600 --fd 0.4", 2, "--freq is needed"},
        {"feed --freq 10368 --diameter 600", 2, "needs --fd or --depth"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --focal 300", 2, "not both"},
        {"feed --freq 10368 --focal 300", 2, "needs --width"},
        {"feed --freq 10368 --diameter 600 --fd 0,4", 2, "the decimal mark is a point"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --guide-h 22.86", 2, "--guide-h and --guide-e"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --svg", 2, "go with -o"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --bogus", 2, "unknown option '--bogus'"},
        {"feed --freq 0 --diameter 600 --fd 0.4", 1, "above 0 MHz"},
        // Once a run past 60 s, or 23 GB and the kernel's kill: no guide
        // or horn is sized beyond the band.
        {"feed --freq 1e9 --diameter 1 --fd 0.5", 1, "outside the band that feeds are built for here, 275 to 299792 MHz"},
        {"feed --freq 1e12 --diameter 1e-3 --fd 0.5", 1, "outside the band"},
        {"feed --freq 49592035.9 --diameter 600 --fd 0.5", 1, "outside the band"},
        {"feed --freq 270 --diameter 60000 --fd 0.5", 1, "outside the band"},
        {"feed --inches --freq 10368 --diameter 600 --fd 0.4 --guide-dia 1e307", 1, "more than 2 wavelengths across"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --guide-dia 15", 1, "below cutoff"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --aim 10", 2, "--aim goes with an offset dish"},
        {"feed --freq 10368 --focal 480 --width 730 --struts 3 --strut-width 10", 2, "--struts go with a centre-fed dish"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --struts 3", 2, "--struts needs --strut-width L"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --strut-width 3", 2, "--strut-width goes with --struts N"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --struts 2.5 --strut-width 3", 2, "a whole number from 1 to 16"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --struts 3 --strut-width 0", 1, "struts' width must be larger than 0"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --struts 3 --strut-width 40", 1, "below 5 % of the dish's diameter"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --sheet 1", 2, "--sheet goes with -o NAME"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --sheet 0 -o f.PS", 1, "sheet's thickness must be larger than 0"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --sheet 3 -o f.PS", 1, "thinner than a tenth of a wavelength"},
    };
    TempFolder folder("feed_refusals");
    for (const auto& c : cases) {
        ProgramRun r = run_quelmir(c.args, folder.path);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
    ProgramRun help = run_quelmir("feed --help", folder.path);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--clearance L"), std::string::npos);
}

// The menu session that writes `file` for the dimensions the command
// chose, with the command's description line.
struct MenuTemplate {
    const char* kind;
    const char* dish;
    std::string (*answers)(const std::string& out);
};

const std::string description = "Feed for a dish of 900 mm diameter, f/D ";

std::string number(double v)
{
    std::ostringstream os;
    os.precision(10);
    os << v;
    return os.str();
}

void PrintTo(const MenuTemplate& t, std::ostream* os) { *os << t.kind << ", " << t.dish; }

class FeedTemplate : public testing::TestWithParam<MenuTemplate> {};

// Each kind a test of its own, so that they run side by side.
TEST_P(FeedTemplate, WritesAHornsTemplateAsTheMenuDoes)
{
    const MenuTemplate& c = GetParam();
    TempFolder folder("feed_template");
    ProgramRun r = run_quelmir(std::string("feed --freq 10368 ") + c.dish + " -o feed.PS",
                               folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(chosen(r.out).kind, c.kind) << r.out;
    // The menu writes the same name elsewhere: the companions name it.
    TempFolder menu_folder("feed_template_menu");
    ProgramRun menu = run_quelmir("", menu_folder.path, c.answers(r.out));
    std::string feed = read_file(folder.path + "/feed.PS");
    ASSERT_FALSE(feed.empty()) << c.kind;
    // The same pages, but for the title's gain, which is the directivity
    // that `pattern` finds for the template, and the dual-mode feed's name;
    // then a page of the report's facts with scale bars.
    auto plain = [](const std::string& text) {
        return std::regex_replace(std::regex_replace(text, std::regex("[0-9.]+ dBi"), "G dBi"),
                                  std::regex(" dual-mode conical horn for "), " conical horn for ");
    };
    const std::string facts_page = "% THE BUILDER'S FACTS";
    std::size_t facts_at = feed.find(facts_page);
    ASSERT_NE(facts_at, std::string::npos) << c.kind;
    EXPECT_EQ(plain(feed.substr(0, facts_at)), plain(read_file(menu_folder.path + "/feed.PS"))) << c.kind << "\n"
                                                                                               << menu.out;
    std::string facts = feed.substr(facts_at);
    for (const char* fact : {"(Dimensions, position and aim)", "(CHOSEN: ", "(Phase centre ", "(The mouth stands ",
                             "(Aperture efficiency at ", "(100 mm)", "(4 inches)"})
        EXPECT_NE(facts.find(fact), std::string::npos) << c.kind << ": " << fact << "\n" << facts;
    std::smatch title, found;
    ASSERT_TRUE(std::regex_search(feed, title, std::regex("\\(Template for ([0-9.]+) dBi (dual-mode )?[a-z]+ ?[a-z]* for")))
        << feed.substr(0, 600);
    ProgramRun pattern = run_quelmir("pattern feed.PS", folder.path);
    ASSERT_TRUE(std::regex_search(pattern.out, found, std::regex("Directivity = ([0-9.]+) dBi"))) << pattern.out << pattern.err;
    EXPECT_NEAR(std::stod(title[1]), std::stod(found[1]), 0.051) << c.kind;
    EXPECT_EQ(std::string(c.kind) == "dual-mode feed", pattern.out.find("DUAL-MODE") != std::string::npos) << pattern.out;
    // The PDF beside it prints the same page.
    std::string pdf = read_file(folder.path + "/feed.pdf");
    const bool pyramidal = std::string(c.kind) == "pyramidal horn";
    for (const char* fact : {"(Dimensions, position and aim)", "(CHOSEN: ", "(Phase centre ",
                             pyramidal ? "(E-plane aperture = " : "(Aperture diameter = "})
        EXPECT_NE(pdf.find(fact), std::string::npos) << c.kind << ": " << fact;
}

const MenuTemplate menu_templates[] = {
    {"pyramidal horn", "--diameter 900 --fd 0.6 --guide-h 22.86 --guide-e 10.16",
     [](const std::string& out) {
         return "\ne\n10368\n22.86 10.16\n" + number(dimension(out, "Axial length, waveguide to mouth")) + " "
                + number(dimension(out, "H-plane aperture")) + " " + number(dimension(out, "E-plane aperture"))
                + "\ny\n" + description + "0.6, at 10368 MHz\nfeed.PS\n\nq\n";
     }},
    {"conical horn", "--diameter 900 --fd 0.8 --guide-dia 20",
     [](const std::string& out) {
         return "\nc\n10368\n20 " + number(dimension(out, "Aperture diameter")) + "\nL "
                + number(dimension(out, "Cone's axial length")) + "\ny\n" + description
                + "0.8, at 10368 MHz\nfeed.PS\n\nq\n";
     }},
    {"dual-mode feed", "--diameter 900 --fd 0.65 --guide-dia 19",
     [](const std::string& out) {
         return "\nw\n10368\nn\n19 " + number(dimension(out, "Aperture diameter")) + "\ny\n" + description
                + "0.65, at 10368 MHz\nfeed.PS\n\nq\n";
     }},
    // In inches the horn is built to thousandths of an inch, which the
    // menu takes in as typed.
    {"pyramidal horn", "--diameter 35.4331 --fd 0.6 --guide-h 0.9 --guide-e 0.4 --inches",
     [](const std::string& out) {
         return "\nu\ny\nc\ne\n10368\n0.9 0.4\n" + number(dimension(out, "Axial length, waveguide to mouth", "in"))
                + " " + number(dimension(out, "H-plane aperture", "in")) + " "
                + number(dimension(out, "E-plane aperture", "in")) + "\ny\nFeed for a dish of 35.4331 in diameter, "
                + "f/D 0.6, at 10368 MHz\nfeed.PS\n\nq\n";
     }},
};

INSTANTIATE_TEST_SUITE_P(FeedCommand, FeedTemplate, testing::ValuesIn(menu_templates));

}  // namespace

namespace {

// The report stands; the template that could not be made is one line and
// status 1.
TEST(FeedCommand, ATemplateThatCannotBeCreatedIsStatusOne)
{
    TempFolder folder("feed_unwritable");
    ProgramRun r = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.6 -o missing/feed.PS", folder.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("CHOSEN: "), std::string::npos);
    EXPECT_EQ(r.err, "quelmir feed: could not create missing/feed.PS: No such file or directory\n");
}

// A horn as wide as a small dish shades all of it: it cannot serve, and no
// gain of -inf dBi is shown (the random feed runs found it).
TEST(FeedCommand, AFrontThatShadesTheWholeDishCannotServe)
{
    TempFolder folder("feed_shade");
    ProgramRun r = run_quelmir("feed --freq 118384 --diameter 13.4407 --fd 2.622", folder.path);
    EXPECT_EQ(r.status, 0) << r.err;
    // The horns of the full-wave tables are at most 3.4 wavelengths
    // across, under the smallest dish's 4, and are sized on their figure
    // net of the shadow: the pyramidal horn's, 5.6 mm of 13.4 mm, is then
    // counted and noted, where a horn of the search without tables shaded
    // the whole dish.
    EXPECT_TRUE(r.out.find("  pyramidal horn: its front shades the whole dish\n") != std::string::npos
                || r.out.find("Note: the pyramidal horn's front is 41.7 % of the dish's diameter") != std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
}

// Every template or companion that is not written whole is status 1: a
// full device, a file past the size limit, a folder in the PDF's place.
TEST(FeedCommand, ATemplateNotWrittenWholeIsStatusOne)
{
    TempFolder folder("feed_unwritten");
    std::filesystem::create_directory(folder.path + "/folder.pdf");
    const struct {
        const char* limit;  // the shell's ulimit -f, in blocks of 512 bytes
        const char* output;
        const char* says;
    } cases[] = {
        {"unlimited", "/dev/full", " ERROR - could not write /dev/full: No space left on device \n"},
        {"4", "big.PS", ": File too large \n"},
        {"unlimited", "folder.PS", "folder.pdf"},
    };
    for (const auto& c : cases) {
        // The report goes to /dev/null, which no size limit holds.
        ProgramRun r = run_redirected("cd " + shell_quoted(folder.path) + " && (ulimit -f " + c.limit + "; "
                                          + shell_quoted(program_under_test())
                                          + " feed --freq 10368 --diameter 900 --fd 0.6 -o " + c.output + " >/dev/null)",
                                      folder.path + "/.out", folder.path + "/.err");
        EXPECT_EQ(r.status, 1) << c.output << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.output << ": " << r.err;
    }
}

}  // namespace

namespace {

// feed run inside a program whose units are set otherwise (the menu's U):
// the report, the template and the notice in the command's own units, and
// the program's setting as it was, whichever way round.
struct UnitsCase {
    bool menu_in_inches;
    const char* args;  // -o NAME.PS added, in the case's folder
    const char* name;
    std::vector<const char*> report, file;  // lines found in the output, in NAME.PS or NAME.pdf
};

void PrintTo(const UnitsCase& c, std::ostream* os) { *os << c.name; }

class FeedUnits : public testing::TestWithParam<UnitsCase> {};

TEST_P(FeedUnits, AreTheCommandsOwnAndTheProgramsStay)
{
    const UnitsCase& c = GetParam();
    TempFolder folder(std::string("feed_units_") + c.name);
    std::optional<InchUnits> inches;
    if (c.menu_in_inches)
        inches.emplace();
    const UnitSystem before = current_units();
    std::vector<std::string> args;
    std::istringstream words(std::string(c.args) + " -o " + folder.path + "/" + c.name + ".PS");
    for (std::string w; words >> w;)
        args.push_back(w);
    Dialogue d;
    ASSERT_EQ(feed_command(args, CompanionOptions{}, nullptr), 0) << d.err.str();
    EXPECT_EQ(current_units(), before);
    for (const char* line : c.report)
        EXPECT_NE(d.out.str().find(line), std::string::npos) << line << "\n" << d.out.str();
    std::string file = read_file(folder.path + "/" + c.name + ".PS") + read_file(folder.path + "/" + c.name + ".pdf");
    for (const char* line : c.file)
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

const UnitsCase units_cases[] = {
    {false, "--freq 10368 --diameter 15 --fd 0.38 --inches", "choke_inches",
     {"FEEDS FOR A CENTRE-FED DISH OF 15.000 in DIAMETER", "  Waveguide inside diameter D = 0.8083 in (0.710 wavelength)",
      " The template's 4 pages fit a sheet of A4 each"},
     {"(Waveguide inside diameter D = 0.808 in) show"}},
    {false, "--freq 10368 --diameter 35.4331 --fd 0.6 --guide-h 0.9 --guide-e 0.4 --inches", "horn_inches",
     {"CHOSEN: pyramidal horn"}, {"% Waveguide size is 0.9  inches  x 0.4  inches \n"}},
    {false, "--freq 10368 --diameter 35.4331 --fd 0.65 --guide-dia 0.748 --inches", "dual_mode_inches",
     {"CHOSEN: dual-mode feed"},
     {"% Circular waveguide diameter = 0.748  inches  \n", "a straight section 80.5 mm \\(3.169 in\\) long"}},
    {true, "--freq 10368 --diameter 380 --fd 0.38", "choke_mm",
     {"FEEDS FOR A CENTRE-FED DISH OF 380.0 mm DIAMETER", " The template's 4 pages fit a sheet of A4 each"},
     {"(Waveguide inside diameter D = 20.5 mm) show"}},
};

INSTANTIATE_TEST_SUITE_P(FeedCommand, FeedUnits, testing::ValuesIn(units_cases),
                         [](const testing::TestParamInfo<UnitsCase>& i) { return std::string(i.param.name); });

}  // namespace
