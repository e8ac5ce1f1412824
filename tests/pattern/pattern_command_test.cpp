// `quelmir pattern` as a user runs it: templates written by the real
// program's H, E, F, C, G and W in millimetres and inches, the same horn
// given by options, the refusals (one line, status 1 or 2, no plot file),
// and the plot on one sheet that Ghostscript renders and converts.
#include "support/program_run.h"
#include "postscript/template_reader.h"

#include "support/ghostscript.h"

#include "print/cutter_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

struct Written {
    const char* file;
    const char* answers;  // piped into the program, which writes `file`
    bool conical;
    bool inches;
    bool dual_mode;
    double mouth_mm;  // the H-plane or circular mouth, as the template rounds it
};

// Each template as a user writes it; inch answers after "u y c".
const Written written[] = {
    // The user's own description line is never data, even when it reads
    // like one of the template's lines.
    {"h_mm.PS", "\nh\n10368\n22.86 10.16\n20\nn\ny\nH mm feed for my parabolic dish\nh_mm.PS\nc\nq\n", false, false,
     false, 135.2},
    {"h_in.PS", "\nu\ny\nc\nh\n10368\n0.9 0.4\n20\nn\ny\nH in\nh_in.PS\nc\nq\n", false, true, false, 135.2},
    // Its rounded lengths give an E-plane centre of 8.77, the menu 8.78.
    {"h25.PS", "\nh\n5760\n40.39 20.19\n25\nn\ny\nH 25 dB\nh25.PS\nc\nq\n", false, false, false, 432.7},
    {"e_mm.PS", "\ne\n10368\n22.86 10.16\n150 120 90\ny\nE mm\ne_mm.PS\nc\nq\n", false, false, false, 120},
    {"e_in.PS", "\nu\ny\nc\ne\n10368\n0.9 0.4\n6 5 4\ny\nE in\ne_in.PS\nc\nq\n", false, true, false, 127},
    {"f_mm.PS", "\nf\n10368\n22.86 10.16\n0.6\nn\ny\nF mm\nf_mm.PS\nc\nq\n", false, false, false, 33.06},
    {"f_in.PS", "\nu\ny\nc\nf\n10368\n0.9 0.4\n0.6\nn\ny\nF in\nf_in.PS\nc\nq\n", false, true, false, 33.07},
    {"c_mm.PS", "\nc 10000\n20 100\nL 150\ny\n Conical horn aperture diameter = 99 mm. for WC-80\nc_mm.PS\nc\nq\n", true,
     false, false, 100},
    {"c_in.PS", "\nu y\nc\nc 10000\n0.8 4\nL 6\ny\nC in\nc_in.PS\nc\nq\n", true, true, false, 101.6},
    {"g_mm.PS", "\ng 10000\n20 20\ny\nG mm\ng_mm.PS\nc\nq\n", true, false, false, 132},
    {"g_in.PS", "\nu y\nc\ng 10000\n20 0.8\ny\nG in\ng_in.PS\nc\nq\n", true, true, false, 132.1},
    {"w_mm.PS", "\nw 10000\ny 0.5\n23 40\ny\nW mm\nw_mm.PS\nc\nq\n", true, false, true, 40},
    {"w_in.PS", "\nu y\nc\nw 10000\ny 0.5\n0.9 1.6\ny\nW in\nw_in.PS\nc\nq\n", true, true, true, 40.64},
};

class PatternCommand : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder("pattern");
        for (const Written& w : written) {
            ProgramRun r = run_quelmir("", folder_->path, w.answers);
            ASSERT_EQ(r.status, 0) << w.file << "\n" << r.out << r.err;
        }
    }
    static void TearDownTestSuite() { delete folder_; }

    static std::string path(const std::string& name) { return folder_->path + "/" + name; }
    static ProgramRun pattern(const std::string& args) { return run_quelmir("pattern " + args, folder_->path); }

    static TempFolder* folder_;
};

TempFolder* PatternCommand::folder_ = nullptr;

// The number after `label` in `text`, or NaN.
double figure_after(const std::string& text, const std::string& label)
{
    auto at = text.find(label);
    if (at == std::string::npos)
        return NAN;
    double v = NAN;
    std::istringstream(text.substr(at + label.size())) >> v;
    return v;
}

TEST_F(PatternCommand, ReadsTheTemplatesOfEveryHornTaskInBothUnits)
{
    std::map<std::string, double> directivity;
    for (const Written& w : written) {
        TemplateHorn t;
        Status unread = read_template(read_file(path(w.file)), t);
        ASSERT_FALSE(unread) << w.file << ": " << unread->reason;
        ASSERT_EQ(t.feed.kind, w.conical ? FeedKind::conical : FeedKind::pyramidal) << w.file;
        EXPECT_EQ(t.inches, w.inches) << w.file;
        EXPECT_NEAR(w.conical ? t.feed.mouth_dia : t.feed.H_aperture, w.mouth_mm, 0.06) << w.file;

        ProgramRun r = pattern(std::string(w.file) + (w.dual_mode ? " --dual-mode" : "") + " --fd 0.5");
        ASSERT_EQ(r.status, 0) << w.file << ": " << r.err;
        EXPECT_EQ(r.err, "") << w.file;
        EXPECT_NE(r.out.find(w.conical ? (w.dual_mode ? "DUAL-MODE CONICAL HORN FOR 10000 MHz"
                                                      : "CONICAL HORN FOR 10000 MHz")
                                       : "PYRAMIDAL HORN FOR "),
                  std::string::npos)
            << w.file << "\n" << r.out;
        // Lengths come back in the template's own units.
        EXPECT_NE(r.out.find(w.inches ? " inches " : " mm.  "), std::string::npos) << w.file;
        EXPECT_EQ(r.out.find(w.inches ? " mm.  " : " inches "), std::string::npos) << w.file;
        EXPECT_TRUE(no_nan_or_inf(r.out)) << w.file;
        directivity[w.file] = figure_after(r.out, "Directivity = ");
        EXPECT_TRUE(std::isfinite(directivity[w.file])) << w.file;
        EXPECT_TRUE(std::isfinite(figure_after(r.out, "Aperture efficiency (their product) = "))) << w.file;
        // The menu's phase centres beside the far-field ones are the
        // template's own lines, not recomputed from its rounded lengths.
        if (!w.conical) {
            const std::string text = read_file(path(w.file));
            EXPECT_EQ(figure_after(r.out, "(menu: "), figure_after(text, "%   E-Plane phase center is ")) << w.file;
            EXPECT_EQ(t.H_phase_center, figure_after(text, "%   H-Plane phase center is ")) << w.file;
        }
    }
    // The same designs in the two units are the same horns, to the
    // templates' rounding (3 digits in the cone's lines).
    for (const char* task : {"h", "g", "f"})
        EXPECT_NEAR(directivity[std::string(task) + "_mm.PS"], directivity[std::string(task) + "_in.PS"], 0.15) << task;
}

TEST_F(PatternCommand, OptionsGiveTheSameHornAsItsTemplate)
{
    ProgramRun file = pattern("h_mm.PS --fd 0.45 --diameter 600");
    ProgramRun mm = pattern("--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135.2 --mouth-e 100.1 "
                            "--length 150.4 --fd=0.45 --diameter 600");
    ProgramRun in = pattern("--inches --freq 10368 --guide-h 0.9 --guide-e 0.4 --mouth-h 5.3228 --mouth-e 3.9409 "
                            "--length 5.9213 --fd 0.45 --diameter 23.622");
    ASSERT_EQ(file.status, 0) << file.err;
    ASSERT_EQ(mm.status, 0) << mm.err;
    ASSERT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(mm.out, file.out);
    for (const char* label : {"Directivity = ", "E-plane phase centre is ", "Spillover efficiency = ",
                              "diameter = ", "Best f/D for this feed (0.25 to 3) = "})
        EXPECT_NEAR(figure_after(in.out, label), figure_after(mm.out, label), 0.011 * std::fabs(figure_after(mm.out, label)))
            << label;
    EXPECT_NE(in.out.find("Gain of a dish of 23.62  inches  diameter = "), std::string::npos) << in.out;
    EXPECT_NE(mm.out.find("Gain of a dish of 600  mm.   diameter = "), std::string::npos) << mm.out;
    // An inch template is shown in inches, and a typed length is in the
    // units shown unless --mm says otherwise.
    for (const char* args : {"h_in.PS --fd 0.45 --diameter 23.622", "h_in.PS --fd 0.45 --mm --diameter 600"}) {
        ProgramRun inch_file = pattern(args);
        ASSERT_EQ(inch_file.status, 0) << inch_file.err;
        EXPECT_NE(inch_file.out.find("Gain of a dish of 23.62  inches  diameter = "), std::string::npos)
            << args << "\n" << inch_file.out;
        EXPECT_NEAR(figure_after(inch_file.out, "diameter = "), figure_after(mm.out, "diameter = "), 0.1) << args;
    }
    // The menu's phase centres stand beside the far-field ones.
    EXPECT_NE(mm.out.find("(menu: 4.08)"), std::string::npos) << mm.out;
    EXPECT_NE(mm.out.find("(menu: 3.01)"), std::string::npos) << mm.out;
    // In a long horn the menu's formula loses the small phase error in
    // its rounding (it gave -52 wavelengths for this one), as its own
    // bounds show.
    ProgramRun long_horn = pattern("--freq 10000 --guide-h 22.86 --guide-e 10.16 --mouth-h 135 --mouth-e 100 "
                                   "--length 10000");
    ASSERT_EQ(long_horn.status, 0) << long_horn.err;
    EXPECT_NE(long_horn.out.find("H-plane phase centre is 0.0844 wavelengths inside horn mouth (menu: -52, beyond its "
                                 "formula's accuracy)"),
              std::string::npos)
        << long_horn.out;
}

// To 180 degrees, since the offset dish's spillover takes in the whole
// sphere: straight behind the mouth a Huygens aperture radiates nothing.
TEST_F(PatternCommand, TableHasAnAngleAndThreeLevelsADegree)
{
    ProgramRun r = pattern("c_mm.PS --table");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 182u);
    EXPECT_EQ(lines[0][0], '#');
    EXPECT_EQ(lines.back(), "180 -300 -300 -300");
    for (int deg = 0; deg < 180; ++deg) {
        std::istringstream row(lines[static_cast<std::size_t>(deg) + 1]);
        double angle, E, H, D45;
        std::string more;
        ASSERT_TRUE(row >> angle >> E >> H >> D45) << lines[static_cast<std::size_t>(deg) + 1];
        EXPECT_FALSE(row >> more);
        EXPECT_EQ(angle, deg);
        for (double level : {E, H, D45}) {
            EXPECT_LE(level, 0);
            EXPECT_GT(level, -100);
        }
        if (deg == 0) {
            EXPECT_TRUE(E == 0 && H == 0 && D45 == 0);
        }
    }
}

TEST_F(PatternCommand, RefusalsAreOneLineWithTheirStatusAndWriteNoPlot)
{
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const char* pyramid = "--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135 --mouth-e 100 --length 150";
    std::string not_a_template = path("notes.txt");
    std::ofstream(not_a_template) << "just some notes\n";
    std::ofstream(path("short.PS")) << "%! PostScript \n% Template for 20 dBi pyramidal horn for 10368 MHz\n";
    const Case cases[] = {
        {"", 2, "no horn"},
        {"missing.PS", 1, "cannot read missing.PS"},
        {".", 1, ". is a directory"},
        {"notes.txt", 1, "not a template"},
        {"short.PS", 1, "an incomplete template"},
        {"h_mm.PS h_in.PS", 2, "one template file at a time"},
        {"h_mm.PS --freq 10000", 2, "does not go with it"},
        {"h_mm.PS --fd", 2, "--fd needs a value"},
        {"h_mm.PS --fd abc", 2, "--fd takes a number, not 'abc'"},
        {"h_mm.PS --fd 0,45", 2, "the decimal mark is a point"},
        {"h_mm.PS --fd 0.45x", 2, "takes a number"},
        {"h_mm.PS --fd nan", 2, "takes a number"},
        {"h_mm.PS --fd 1e999", 2, "takes a number"},
        {"h_mm.PS --diameter 600", 2, "--diameter needs --fd"},
        {"h_mm.PS --width 730", 2, "--width needs --focal as well"},
        {"h_mm.PS --aim 40", 2, "--aim needs --focal as well"},
        {"h_mm.PS --focal 480", 2, "--focal needs --width as well"},
        {"h_mm.PS --focal 480 --width 730 --height 800 --clearance 65", 2, "--height or --clearance, not both"},
        {"h_mm.PS --focal 480 --width 73cm", 2, "--width takes a number, not '73cm'"},
        {"h_mm.PS --dual-mode", 2, "--dual-mode is for conical horns"},
        {"h_mm.PS --tables", 2, "unknown option '--tables'"},
        {"h_mm.PS --table=yes", 2, "--table takes no value"},
        {"--freq 10368 --guide-h 22.86", 2, "needs --guide-e"},
        {"--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135 --mouth-e 100", 2, "needs --length"},
        {"--guide-h 22.86 --guide-e 10.16 --mouth-h 135 --mouth-e 100 --length 150", 2, "needs --freq"},
        {"--freq 10368 --guide-h 22.86 --guide-dia 20 --mouth-dia 100 --length 150", 2, "not both"},
        {"--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 20 --mouth-e 100 --length 150", 1,
         "the mouth is smaller than its waveguide"},
        {"--freq 10000 --guide-dia 20 --mouth-dia 19 --length 150", 1, "the mouth is smaller than its waveguide"},
        {"--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135 --mouth-e 100 --length 0", 1,
         "the axial length must be larger than 0"},
        {"--freq 0 --guide-dia 20 --mouth-dia 100 --length 150", 1, "the frequency must be above 0 MHz"},
        {"--freq 1000 --guide-dia 20 --mouth-dia 100 --length 150", 1, "below cutoff"},
        {"--freq 10000 --guide-dia 23 --mouth-dia 30 --length 10 --dual-mode", 1, "too small to carry TM11"},
        {"--freq 10000 --guide-dia 20 --mouth-dia 2000 --length 150", 1, "more than 50 wavelengths"},
        {"dish.PS", 1, "a dish template"},
        {"tiny.PS", 1, "the flare opens too fast for its length"},
        {"/dev/zero", 1, "/dev/zero is larger than any template"},
        {"digits.PS", 1, "the axial length line holds a number out of range"},
        // Tiny and huge cones once ran for minutes or aborted.
        {"--freq 10000 --guide-dia 22 --mouth-dia 40 --length 1e-4", 1, "opens too fast"},
        {"--freq 10000 --guide-dia 22 --mouth-dia 40 --length 1e-12", 1, "opens too fast"},
        {"--freq 10000 --guide-dia 22 --mouth-dia 40 --length 1e12", 1, "more than 10,000 wavelengths long"},
        {"--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135 --mouth-e 100 --length 1e-3", 1,
         "opens too fast"},
        {"--freq 10000 --guide-dia 22 --mouth-dia 40 --length 10 --straight -1", 1, "straight section must be"},
        {"--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135 --mouth-e 100 --length 150 --straight 50", 2,
         "--straight is for conical horns"},
        {"--help h_mm.PS", 2, "--help goes alone"},
        {"h_mm.PS -h", 2, "-h goes alone"},
        {"h_mm.PS --inches --mm", 2, "--inches or --mm, not both"},
        // The dish's options, refused alike by pattern, feed and simulate, are
    // in tests/pattern/dish_options_test.cpp.
    // Options and template lines keep one rule for numbers nearer 0
        // than the least normal double.
        {"h_mm.PS --fd 1e-308", 2, "out of range"},
        {"subnormal.PS", 1, "the axial length line holds a number out of range"},
        {"overflow.PS", 1, "the title line holds a frequency out of range"},
    };
    // The menu writes a cone too short to compute.
    ProgramRun tiny = run_quelmir("", folder_->path, "\nc\n10000\n22 40\nL 0.0001\ny\ntiny\ntiny.PS\nc\nq\n");
    ASSERT_EQ(tiny.status, 0);
    std::string cone = read_file(path("c_mm.PS"));
    const std::string axial = "% Axial length = 150";
    ASSERT_NE(cone.find(axial), std::string::npos);
    std::string digits = cone, subnormal = cone;
    digits.replace(digits.find(axial), axial.size(), "% Axial length = 0." + std::string(5000000, '0') + "150");
    subnormal.replace(subnormal.find(axial), axial.size(), "% Axial length = 1e-320");
    std::ofstream(path("digits.PS")) << digits;
    std::ofstream(path("subnormal.PS")) << subnormal;
    std::string overflow = cone;
    ASSERT_NE(overflow.find(" horn for 10000 MHz"), std::string::npos);
    overflow.replace(overflow.find(" horn for 10000 MHz"), 19, " horn for 1" + std::string(400, '0') + " MHz");
    std::ofstream(path("overflow.PS")) << overflow;
    ProgramRun dish = run_quelmir("", folder_->path, "\nd\n10368\n300\ny\n0.4\ny\nDish\ndish.PS\nc\nq\n");
    ASSERT_EQ(dish.status, 0);
    for (const Case& c : cases) {
        std::string plot = path("refused.ps");
        std::remove(plot.c_str());
        ProgramRun r = pattern("-o refused.ps " + std::string(c.args));
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err.compare(0, 17, "quelmir pattern: "), 0) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << c.args << ": " << r.err;
        EXPECT_EQ(read_file(plot), "") << c.args << ": a plot file was written";
    }
    ProgramRun onto_itself = pattern("h_mm.PS -o ./h_mm.PS");
    EXPECT_EQ(onto_itself.status, 2);
    EXPECT_NE(onto_itself.err.find("would replace the template it reads"), std::string::npos) << onto_itself.err;
    TemplateHorn kept;
    EXPECT_FALSE(read_template(read_file(path("h_mm.PS")), kept));
    EXPECT_EQ(kept.feed.kind, FeedKind::pyramidal);
    ProgramRun unwritable = pattern(std::string(pyramid) + " -o no/such/folder/plot.ps");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.out, "");
    EXPECT_NE(unwritable.err.find("cannot create the plot file no/such/folder/plot.ps"), std::string::npos);
}

// Odd but legal horns: a flare that hardly opens, a very long one, a dish
// of very small or very large f/D, the largest mouths at their bounds.
// Figures or a refusal, never nan or inf, and soon.
TEST_F(PatternCommand, OddHornsGiveNoNanOrInf)
{
    for (const char* args :
         {"--freq 10000 --guide-dia 20 --mouth-dia 1498 --length 3700 --dual-mode --fd 0.4",
          "--freq 10000 --guide-dia 20 --mouth-dia 1498 --length 140000 --straight 140000 --fd 3",
          "--freq 10000 --guide-h 22.86 --guide-e 10.16 --mouth-h 1200 --mouth-e 890 --length 1800 --fd 0.4",
          "--freq 10000 --guide-dia 22 --mouth-dia 40 --length 0.5"}) {
        auto start = std::chrono::steady_clock::now();
        ProgramRun r = pattern(std::string(args) + " -o odd.ps");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        EXPECT_LT(seconds, 5) << args;
    }
    for (const char* args :
         {"--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 22.8600001 --mouth-e 10.16 --length 1e300 --fd 0.4",
          "--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 600 --mouth-e 10.16 --length 1 --fd 0.4",
          "--freq 10000 --guide-dia 20 --mouth-dia 20 --length 1e-300 --fd 1e-3 --diameter 1e-300",
          "--freq 10000 --guide-dia 20 --mouth-dia 100 --length 150 --fd 1e300 --diameter 1e300",
          "--inches --freq 10368 --guide-h 0.9 --guide-e 0.4 --mouth-h 5.3 --mouth-e 3.94 --length 5.92 --fd 0.45 "
          "--diameter 1e307",
          "w_mm.PS --dual-mode --fd 0.2",
          "h_mm.PS --focal 1e-300 --width 1e300 --aim 179.999",
          "h_mm.PS --focal 1e300 --width 1e-300 --height 1.7e308",
          "h_mm.PS --focal 480 --width 730 --clearance -365 --aim 1e-300"}) {
        ProgramRun r = pattern(std::string(args) + " -o odd.ps");
        EXPECT_TRUE(r.status == 0 || (r.status == 1 && lines_of(r.err).size() == 1)) << args << ": " << r.err;
        EXPECT_TRUE(no_nan_or_inf(r.out + r.err)) << args;
        EXPECT_TRUE(no_nan_or_inf(read_file(path("odd.ps")))) << args;
        std::remove(path("odd.ps").c_str());
    }
}

// An 80 x 73 cm TV dish with f = 48 cm and the conical horn that physical
// optics over the reflector and a brute-force integration put at 70.1 %.
TEST_F(PatternCommand, OffsetDishShowsTheRimTheAimAndTheEfficiencies)
{
    const std::string cone = "--freq 10368 --guide-dia 20 --mouth-dia 48 --length 45 ";
    ProgramRun measured = pattern(cone + "--focal 480 --width 730 --height 800 -o offset.ps");
    ASSERT_EQ(measured.status, 0) << measured.err;
    const std::string& out = measured.out;
    EXPECT_NE(out.find("\nOFFSET DISH\n\n"), std::string::npos) << out;
    EXPECT_EQ(figure_after(out, "Clearance from the axis to the rim = "), 65.37) << out;
    EXPECT_EQ(figure_after(out, "Rim angles from the focus: "), 7.79);
    EXPECT_EQ(figure_after(out, "Rim angles from the focus: 7.79 to "), 79.3);
    EXPECT_NE(out.find("Feed aimed at 43.5 degrees from the axis (the bisector)\n"), std::string::npos) << out;
    EXPECT_EQ(figure_after(out, "Spillover efficiency = "), 83.5);
    EXPECT_EQ(figure_after(out, "Cross-polar loss = "), 1.78);
    EXPECT_EQ(figure_after(out, "Aperture efficiency (their product) = "), 70.1);
    EXPECT_EQ(figure_after(out, "Gain of the dish's projected aperture = "), 36.4);
    EXPECT_NE(out.find("(f/D = 0.775) would give 72.5 %"), std::string::npos) << out;
    EXPECT_NE(out.find("O, puts the vertex at the rim's bottom edge"), std::string::npos) << out;

    struct Case {
        std::string args;
        double aperture;
        bool note_on_O;
    };
    const std::string inch_cone = "--inches --freq 10368 --guide-dia 0.7874 --mouth-dia 1.8898 --length 1.7717 ";
    const Case cases[] = {
        // The same dish in inches, and by its clearance.
        {inch_cone + "--focal 18.898 --width 28.74 --height 31.496", 70.1, true},
        {cone + "--focal 480 --width 730 --clearance 65.37", 70.1, false},
        // The menu's dish, its vertex on the rim: a clearance of 0 says
        // nothing of O.
        {cone + "--focal 480 --width 730", 70.4, false},
        {cone + "--focal 480 --width 730 --clearance 0.001", 70.4, false},
        {cone + "--focal 480 --width 730 --height 730 --aim 0", 69.5, true},
    };
    for (const Case& c : cases) {
        ProgramRun r = pattern(c.args);
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(figure_after(r.out, "Aperture efficiency (their product) = "), c.aperture) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("O, puts the vertex") != std::string::npos, c.note_on_O) << c.args;
    }
    ProgramRun inches = pattern(cases[0].args);
    EXPECT_NE(inches.out.find("Clearance from the axis to the rim = 2.574  inches"), std::string::npos) << inches.out;
    // The flat rim is the centre-fed dish of the same f/D.
    ProgramRun centre_fed = pattern(cone + "--fd 0.657534");
    EXPECT_EQ(figure_after(centre_fed.out, "Aperture efficiency (their product) = "), 69.5) << centre_fed.out;

    ProgramRun aimed = pattern(cone + "--focal 480 --width 730 --height 800 --aim 48.3");
    EXPECT_NE(aimed.out.find("Feed aimed at 48.3 degrees from the axis\n"), std::string::npos) << aimed.out;
    // A template takes the dish's options; with --table only the pattern shows.
    ProgramRun from_file = pattern("c_mm.PS --focal 480 --width 730");
    EXPECT_EQ(from_file.status, 0) << from_file.err;
    EXPECT_NE(from_file.out.find("OFFSET DISH"), std::string::npos);
    ProgramRun table = pattern("c_mm.PS --focal 480 --width 730 --table");
    EXPECT_EQ(lines_of(table.out).size(), 182u);
}

// Every option of the usage is in the manual, in roff's escapes.
TEST_F(PatternCommand, ManPageDescribesEveryOptionOfTheUsage)
{
    ProgramRun help = pattern("--help");
    std::string man = read_file(std::string(QUELMIR_TEST_DATA) + "/../doc/quelmir.1");
    ASSERT_FALSE(man.empty());
    std::istringstream words(help.out);
    std::string word;
    std::set<std::string> options;
    while (words >> word)
        if (word.size() > 1 && word[0] == '-')
            options.insert(word.substr(0, word.find_first_of(".,:")));
    EXPECT_GT(options.size(), 20u);
    for (const std::string& option : options) {
        std::string roff;
        for (char ch : option)
            roff += ch == '-' ? std::string("\\-") : std::string(1, ch);
        // An option of its own (.TP then .B or .BI), or the second of a pair.
        bool described = man.find("\n.B " + roff + "\n") != std::string::npos
                         || man.find("\n.BI " + roff + " ") != std::string::npos
                         || man.find("\\fP\" " + roff + " ") != std::string::npos;
        EXPECT_TRUE(described) << option << " is not described in doc/quelmir.1";
    }
}

TEST_F(PatternCommand, PlotRendersOnOneSheetAndConverts)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    // The printable area that A4 and Letter share, in points.
    const double mm = 72 / 25.4;
    for (const char* args : {"f_mm.PS -o f.ps", "h_mm.PS --fd 0.45 -o f.ps", "w_in.PS --dual-mode --fd 0.2 -o f.ps",
                             "c_mm.PS --fd 3 --table -o f.ps"}) {
        ProgramRun r = pattern(args);
        ASSERT_EQ(r.status, 0) << args << ": " << r.err;
        Render page = ghostscript_bbox(path("f.ps"));
        ASSERT_TRUE(rendered_cleanly(page)) << args;
        ASSERT_EQ(page.boxes.size(), 1u) << args;
        Box b = page.box();
        EXPECT_GE(b.llx, 6 * mm) << args;
        EXPECT_GE(b.lly, 6 * mm) << args;
        EXPECT_LE(b.urx, 204 * mm) << args;
        EXPECT_LE(b.ury, 273.4 * mm) << args;
    }
    std::string pdf = path("f.pdf"), svg = path("f.svg");
    CommandResult to_pdf = run_command("ps2pdf " + shell_quoted(path("f.ps")) + " " + shell_quoted(pdf) + " 2>&1");
    EXPECT_EQ(to_pdf.status, 0) << to_pdf.output;
    EXPECT_EQ(read_file(pdf).compare(0, 5, "%PDF-"), 0);
    SKIP_WITHOUT_TOOL("pdftocairo");
    CommandResult to_svg = run_command("pdftocairo -svg " + shell_quoted(pdf) + " " + shell_quoted(svg) + " 2>&1");
    EXPECT_EQ(to_svg.status, 0) << to_svg.output;
    EXPECT_NE(read_file(svg).find("<svg"), std::string::npos);
}


// A file written beside a template names the template to read instead.
TEST_F(PatternCommand, CompanionFilesNameTheTemplateToRead)
{
    ProgramRun cone = run_quelmir("", folder_->path, "\ng 5760\n25 38\ny\nG 25\ncone25.PS\nc\nq\n");
    ASSERT_EQ(cone.status, 0);
    // The opening of the tiles file of an earlier version, which the
    // program no longer writes.
    std::ofstream(path("cone25-tiles.PS"))
        << "%!PS-Adobe-3.0\n%%Title: Template for 25 dBi conical horn for 5760 MHz\n%%Creator: QUELMIR\n"
           "%%Pages: 19\n%%PageOrder: Ascend\n%%DocumentNeededResources: font Helvetica Helvetica-Bold\n"
           "%%LanguageLevel: 1\n%%EndComments\n"
           "% The template cut into sheets that print on A4 and on Letter. Print at\n";
    std::ofstream(path("h_mm.pdf")) << "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::ofstream(path("w_mm-2.svg")) << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    std::ofstream(path("lone.dxf")) << "  0\r\nSECTION\r\n  2\r\nHEADER\r\n";
    // A companion under another name still names its template.
    std::ofstream(path("renamed.dxf")) << "999\nQUELMIR template my%20horn%2D1.PS\n" << dxf_file_start;
    ASSERT_EQ(pattern("h_mm.PS -o plot.ps").status, 0);
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"cone25-tiles.PS", "cone25-tiles.PS holds the sheets that print a template: give the template, cone25.PS"},
        {"cone25.pdf", "cone25.pdf is a PDF written beside a template: give the template, cone25.PS"},
        {"h_mm.pdf", "h_mm.pdf is a PDF written beside a template: give the template, h_mm.PS"},
        {"w_mm-2.svg", "w_mm-2.svg is an SVG drawing written beside a template: give the template, w_mm.PS"},
        {"lone.dxf", "lone.dxf is a DXF drawing written beside a template: give the template (lone.PS)"},
        {"renamed.dxf", "renamed.dxf is a DXF drawing written beside a template: give the template, my horn-1.PS"},
        {"plot.ps", "plot.ps is a plot of this command: give the template the horn came from"},
    };
    for (const Case& c : cases) {
        ProgramRun r = pattern(c.file);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.err, std::string("quelmir pattern: ") + c.says + "\n") << c.file;
    }
}

// A C template whose description reads like its axial length line: with
// CR LF line ends the guard once failed and the description was read.
TEST_F(PatternCommand, CrLfLineEndsReadAsLf)
{
    std::string lf = read_file(path("c_mm.PS")), crlf;
    for (char ch : lf)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    TemplateHorn a, b;
    ASSERT_FALSE(read_template(lf, a));
    ASSERT_FALSE(read_template(crlf, b));
    ASSERT_EQ(b.feed.kind, FeedKind::conical);
    EXPECT_EQ(b.feed.mouth_dia, a.feed.mouth_dia);
    EXPECT_EQ(b.feed.guide_dia, a.feed.guide_dia);
    EXPECT_EQ(b.feed.axial_length, a.feed.axial_length);
    EXPECT_NEAR(b.feed.mouth_dia, 100, 0.06);
}

// The W feed as built: the cone, then the straight output section, the
// mouth at its end. A full-wave model of this design gives 11.6 dBi, -10
// dB beams of 94.7 and 90.2 degrees, the phase centre within 0.1
// wavelength of the mouth and the best f/D near 0.6 at 77 %; aperture
// theory radiates less to the sides. The template draws only the cone:
// the section is W's own for the frequency and the mouth.
TEST_F(PatternCommand, DualModeFeedHasItsMouthAtTheEndOfTheStraightSection)
{
    ProgramRun w = run_quelmir("", folder_->path, "\nw 10368\nn\n22 40.8\ny\nW\nw2imu.PS\nc\nq\n");
    ASSERT_EQ(w.status, 0);
    ASSERT_NE(w.out.find("Output phasing section length = 53.3  mm."), std::string::npos) << w.out;
    ProgramRun r = pattern("w2imu.PS --dual-mode --fd 0.6");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("DUAL-MODE CONICAL HORN"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Axial length = 15.2  mm."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Straight section after the cone = 53.33  mm."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(measured from the mouth, the open end of the straight section)"), std::string::npos);
    EXPECT_NE(r.out.find("TM11 in phase with TE11 at the mouth"), std::string::npos) << r.out;
    EXPECT_NEAR(figure_after(r.out, "Directivity = "), 11.6, 0.4);
    EXPECT_NEAR(figure_after(r.out, "E-plane: -3 dB beamwidth = "), 50, 3);
    EXPECT_NEAR(figure_after(r.out, "E-plane phase centre is "), 0, 0.1);
    EXPECT_NEAR(figure_after(r.out, "H-plane phase centre is "), 0, 0.1);
    EXPECT_NEAR(figure_after(r.out, "Best f/D for this feed (0.25 to 3) = "), 0.6, 0.06);
    EXPECT_NEAR(figure_after(r.out, "aperture efficiency "), 77, 3);

    // Without --dual-mode the template is the plain cone it draws.
    ProgramRun plain = pattern("w2imu.PS --fd 0.6");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("\nPATTERN OF CONICAL HORN FOR 10368 MHz"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("Straight section"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("TM11"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("(measured from the mouth, the plane of the horn's open end)"), std::string::npos);

    // The same feed by its dimensions takes W's section when --straight
    // is not given; a given length overrides it, 0 leaving the bare cone.
    const char* feed = "--freq 10368 --guide-dia 22 --mouth-dia 40.8 --length 15.2 --dual-mode";
    ProgramRun same = pattern(std::string(feed) + " --fd 0.6");
    EXPECT_EQ(same.out, r.out);
    ProgramRun typed = pattern(std::string(feed) + " --straight 53.33 --fd 0.6");
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_NEAR(figure_after(typed.out, "Directivity = "), figure_after(r.out, "Directivity = "), 0.01);
    ProgramRun bare = pattern(std::string(feed) + " --straight 0");
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out.find("Straight section"), std::string::npos) << bare.out;
    EXPECT_NE(bare.out.find("(measured from the wide end of the cone, taken as the mouth"), std::string::npos)
        << bare.out;
    // A section 10 mm short leaves TM11 behind by the slip of the two
    // guide wavelengths over 10 mm.
    ProgramRun short_one = pattern(std::string(feed) + " --straight 43.33");
    ASSERT_EQ(short_one.status, 0) << short_one.err;
    double wavelength = 299792458.0 / 10368e3;
    auto guide = [&](double cutoff) { return wavelength / std::sqrt(1 - std::pow(wavelength / cutoff, 2)); };
    double slip = 360 * 10 * (1 / guide(M_PI * 40.8 / 1.8411838) - 1 / guide(M_PI * 40.8 / 3.8317060));
    EXPECT_NEAR(figure_after(short_one.out, "TM11 "), std::round(slip), 1) << short_one.out;
    EXPECT_NE(short_one.out.find("degrees behind TE11 at the mouth"), std::string::npos) << short_one.out;
}

TEST_F(PatternCommand, BestFocusAtTheEndOfTheRangeSaysSo)
{
    ProgramRun narrow = pattern("--freq 10000 --guide-h 22.86 --guide-e 10.16 --mouth-h 600 --mouth-e 480 --length 3000 "
                                "--fd 0.5 -o narrow.ps");
    ASSERT_EQ(narrow.status, 0) << narrow.err;
    EXPECT_NE(narrow.out.find("Best f/D for this feed (0.25 to 3) = 3, at the end of the range searched,"),
              std::string::npos)
        << narrow.out;
    // The 25 dB horns have their top inside the range.
    ProgramRun h25 = pattern("h25.PS --fd 0.5");
    EXPECT_NEAR(figure_after(h25.out, "Best f/D for this feed (0.25 to 3) = "), 2.2, 0.1) << h25.out;
    EXPECT_EQ(h25.out.find("at the end of the range"), std::string::npos);
}

// A device as the plot is written in place and stays a device; a full
// standard output or plot gives status 1 with the error line.
TEST_F(PatternCommand, WriteFailuresExitOneAndRemoveNothing)
{
    struct stat before;
    ASSERT_EQ(::stat("/dev/full", &before), 0);
    ProgramRun plot = pattern("h_mm.PS -o /dev/full");
    EXPECT_EQ(plot.status, 1);
    EXPECT_NE(plot.err.find("could not write /dev/full"), std::string::npos) << plot.err;
    struct stat after;
    ASSERT_EQ(::stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    for (const char* args : {"h_mm.PS", "h_mm.PS --table"}) {
        CommandResult r = run_command("cd " + shell_quoted(folder_->path) + " && " + shell_quoted(QUELMIR_BINARY)
                                      + " pattern " + args + " 2>&1 >/dev/full; echo \"status $?\"");
        EXPECT_NE(r.output.find("could not write the "), std::string::npos) << args << ": " << r.output;
        EXPECT_NE(r.output.find("status 1\n"), std::string::npos) << args << ": " << r.output;
    }
}

}  // namespace
