// The conical flare template: the flat pattern, the file lines of the
// worked horn (10 GHz, waveguide 20 mm, aperture 100 mm, axial length
// 150 mm), inch units, the two arc forms, and the files as Ghostscript
// renders them. Expected values are hand calculations with the program's
// constants.
#include "conical/conical_horn.h"

#include "support/ghostscript.h"
#include "companions/companions.h"
#include "support/dialogue.h"
#include "support/text_file.h"
#include "console/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Millimetres at 10000 MHz, the frequency horn() sets. The two are stored separately, so they have
// to be changed together.
constexpr double lambda_10G = 29.9792456;

// Lengths are in millimetres, the flare is the half-angle in radians and the gain is in dBi.
// Nothing is derived here, so the caller has to pass a flare and an axial length that agree where
// a test depends on both.
Conical_horn horn(double wg, double aperture, double flare, double axial, double gain)
{
    Conical_horn h;
    h.freq = 10000;
    h.wavelength = lambda_10G;
    h.circ_wg_diam = wg;
    h.con_aperture_dia = aperture;
    h.flare_angle = flare;
    h.axial_length = axial;
    h.con_gain = gain;
    return h;
}

// The radius grows by (100 - 20) / 2 = 40 mm over 150 mm of length, a half-angle of 14.93 degrees.
// The gain is printed as 19.
Conical_horn worked_horn() { return horn(20, 100, std::atan(40.0 / 150.0), 150, 18.9759231); }

// The template cut into its lines.
struct Written {
    // Counted from 0, while line() counts from 1: line(12) is lines[11] and line(13) is lines[13].
    // The last place used, line(51), needs 52 entries and at() throws on a shorter file, so the
    // tests assert the size first.
    std::vector<std::string> lines;
    // A line by its place in the template layout: the flare-angle line
    // (12) is followed by an empty line, so from 13 on the file runs one
    // line further.
    const std::string& line(std::size_t n) const { return lines.at(n <= 12 ? n - 1 : n); }
};

std::string template_text(const Conical_horn& h, const std::string& description = "My horn")
{
    // The units are read at the moment of the call and are not kept in the horn, so a test in
    // inches has to switch them before it comes here.
    std::ostringstream os;
    h.write_template(os, description, current_units());
    return os.str();
}

Written write_template(const Conical_horn& h, const std::string& description = "My horn")
{
    return {lines_of(template_text(h, description))};
}

}  // namespace

TEST(FlatPattern, RadiiAndSectorAngle)
{
    // The cone unrolls into a ring sector whose radii are slant distances from the apex. With
    // sin(14.93 degrees) = 0.25766 they are 10 / 0.25766 = 38.81 and 50 / 0.25766 = 194.05 mm, and
    // the sector spans 360 * 0.25766 = 92.76 degrees.
    FlatPattern p = flat_pattern(20, 100, std::atan(40.0 / 150.0));
    EXPECT_NEAR(p.inner_radius, 38.8104367, 1e-6);
    EXPECT_NEAR(p.outer_radius, 194.0521837, 1e-6);
    EXPECT_NEAR(p.rotation_angle_deg, 92.7585542, 1e-6);
    EXPECT_TRUE(drawable(p));
    // A flare half-angle of 90 degrees is a flat ring.
    EXPECT_NEAR(flat_pattern(20, 100, pi / 2).rotation_angle_deg, 360, 1e-9);
    // Without a flare the sine is 0, and dividing by it gives no finite radius to draw.
    EXPECT_FALSE(drawable(flat_pattern(20, 20, 0)));
    EXPECT_FALSE(drawable(flat_pattern(0, 0, 0)));
}

TEST(ConicalTemplate, DialogueShowsThePatternAndWritesTheTemplateFile)
{
    std::string path = testing::TempDir() + "cone_worked.PS";
    // A leftover of an earlier run must not pass for the file read back below.
    std::remove(path.c_str());
    Dialogue d("\nMy horn\n" + path + "\n");
    worked_horn().PS_template(CompanionOptions{});
    EXPECT_EQ(d.out.str(),
              " Conical Horn description line: File name for Conical horn template (should be .PS ): "
              "\n\nDimensions for conical horn template:\n\n"
              "Inner radius = 38.8  mm.   \n"
              "Outer radius = 194  mm.   \n"
              "Rotation angle = 92.8 degrees \n"
              // Its apex stands 219.1 mm across the page: 198 x 229 mm
              // moved onto the sheet.
              " The template's 2 pages fit a sheet of A4 each: " + companion_base(path) + ".pdf prints them at 100 % \n");
    EXPECT_EQ(d.err.str(), "");
    // The file has to equal the text written to memory, which lets the other tests check that text
    // in place of a file.
    EXPECT_EQ(read_file(path), template_text(worked_horn()));
    std::remove(path.c_str());
    std::remove((companion_base(path) + ".pdf").c_str());
}

TEST(ConicalTemplate, FileOfTheWorkedHorn)
{
    Written w = write_template(worked_horn());
    ASSERT_EQ(w.lines.size(), 52u);
    // The drawing lines follow from the outer radius R = 194.05 mm: the apex moves R + 25 = 219.05
    // mm across, printed as 219.1, and the two labels start at (-R, R + 20) and (-R + 10, R + 10).
    // The arcs run from 90 to 90 + 92.76 = 182.76 degrees, printed as 182.8.
    struct Line {
        std::size_t n;
        const char* text;
    } expected[] = {
        {1, "%! PostScript "},
        {6, "1.0 1.0 scale "},
        {8, "% Template for 19 dBi conical horn for 10000 MHz"},
        {9, "% Circular waveguide diameter = 20  mm.   "},
        {10, "% Conical horn aperture diameter = 100  mm.   "},
        {11, "% Axial length = 150  mm.   "},
        {12, "% Flare half-angle = 14.9 degrees  "},
        {13, "% Dimensions for conical horn template:"},
        {14, "% Inner radius = 38.8  mm.   "},
        {15, "% Outer radius = 194  mm.   "},
        {16, "% Rotation angle = 92.8 degrees "},
        {17, " "},
        {19, "%My horn%"},
        {21, "% stick to flashing copper% and cut out pieces."},
        {22, "% Then roll it up into a funnel and solder the straight edges,% then solder it to dircular waveguide."},
        {23, "% Waveguide diameter is 20  mm.  "},
        {27, "% HORN **********************************************"},
        {29, "219.1 mm 140 mm translate"},
        {37, "0 0 38.81 mm 90 182.8 arc "},
        {38, "0 0 194.1 mm 182.8 90 arcn "},
        {39, "closepath"},
        {45, "-194.1 mm 214.1 mm moveto"},
        {46, "(Template for 19 dBi conical horn for 10000 MHz) show"},
        {47, "-184.05 mm 204.05 mm moveto"},
        {48, "  "},
        {49, "% END HORN ***************************************"},
        {51, "showpage"},
    };
    for (const Line& l : expected)
        EXPECT_EQ(w.line(l.n), l.text) << "line " << l.n;
    // The empty line that line() steps over, out of the table's reach.
    EXPECT_EQ(w.lines.at(12), "");
}

TEST(ConicalTemplate, InchUnitsInTheCommentLinesOnly)
{
    InchUnits inches;
    double m = metric;
    // 0.8, 4 and 6 inches: the worked horn's shape, a little larger.
    Conical_horn h = horn(0.8 * m, 4 * m, std::atan(1.6 / 6), 6 * m, 19.0914483);
    // The console lines do not depend on the file: one that cannot be
    // created will do.
    Dialogue d("\nMy horn\nno-such-folder/cone.PS\n");
    h.PS_template(CompanionOptions{});
    EXPECT_NE(d.out.str().find("Inner radius = 1.55  inches  \nOuter radius = 7.76  inches  \n"), std::string::npos)
        << d.out.str();
    Written w = write_template(h);
    ASSERT_EQ(w.lines.size(), 52u);
    // The sine is again 0.25766, so the radii are 0.4 / 0.25766 = 1.55 and 2 / 0.25766 = 7.76
    // inches, the same lengths as the 39.43 and 197.2 mm of the arc lines.
    struct Line {
        std::size_t n;
        const char* text;
    } expected[] = {
        {8, "% Template for 19.1 dBi conical horn for 10000 MHz"},
        {9, "% Circular waveguide diameter = 0.8  inches  "},
        {10, "% Conical horn aperture diameter = 4  inches  "},
        {11, "% Axial length = 6  inches  "},
        {12, "% Flare half-angle = 14.9 degrees  "},
        {14, "% Inner radius = 1.55  inches  "},
        {15, "% Outer radius = 7.76  inches  "},
        {16, "% Rotation angle = 92.8 degrees "},
        {23, "% Waveguide diameter is 0.8  inches "},
        // Drawing coordinates stay in millimetres.
        {29, "222.2 mm 140 mm translate"},
        {37, "0 0 39.43 mm 90 182.8 arc "},
        {38, "0 0 197.2 mm 182.8 90 arcn "},
        {45, "-197.2 mm 217.2 mm moveto"},
        {47, "-187.16 mm 207.16 mm moveto"},
    };
    for (const Line& l : expected)
        EXPECT_EQ(w.line(l.n), l.text) << "line " << l.n;
}

TEST(ConicalTemplate, SectorsFrom269DegreesStartOnTheXAxis)
{
    // The first two flares hold the limit between them: 360 * sin(48.3 degrees) = 268.8 still
    // starts at 90 and ends at 358.8, while 360 * sin(48.4 degrees) = 269.2 starts at 0 and ends
    // at its own angle. The outer arc runs back from end to start, so that the outline closes
    // without crossing itself.
    struct Case {
        double flare_deg;
        const char* inner;
        const char* outer;
    } cases[] = {
        {48.3, "0 0 13.39 mm 90 358.8 arc ", "0 0 66.97 mm 358.8 90 arcn "},  // 268.8 degrees
        {48.4, "0 0 13.37 mm 0 269.2 arc ", "0 0 66.86 mm 269.2 0 arcn "},    // 269.2 degrees
        {60, "0 0 11.55 mm 0 311.8 arc ", "0 0 57.74 mm 311.8 0 arcn "},
    };
    for (const Case& k : cases) {
        // The axial length of 0 and the rough gain do no harm, because the arcs depend on the
        // diameters and the flare alone.
        Written w = write_template(horn(20, 100, k.flare_deg / crad, 0, 13));
        ASSERT_EQ(w.lines.size(), 52u) << k.flare_deg;
        EXPECT_EQ(w.line(37), k.inner) << k.flare_deg;
        EXPECT_EQ(w.line(38), k.outer) << k.flare_deg;
    }
}

TEST(ConicalTemplate, EmptyDescriptionAndUnopenableFile)
{
    Written w = write_template(worked_horn(), "");
    ASSERT_EQ(w.lines.size(), 52u);
    // The description stands between two percent signs, and an empty one leaves them side by side.
    EXPECT_EQ(w.line(19), "%%");

    Dialogue d("\nMy horn\nno-such-folder/cone.PS\n");
    worked_horn().PS_template(CompanionOptions{});
    // A failed open is reported on the error stream, but the dimensions still have to reach the
    // user.
    EXPECT_EQ(d.err.str(), "Cannot open output file for output");
    EXPECT_NE(d.out.str().find("Rotation angle = 92.8 degrees \n"), std::string::npos);
    EXPECT_FALSE(std::ifstream("no-such-folder/cone.PS").is_open());
}

TEST(ConicalTemplate, FlareAngleOfZeroWritesNoFile)
{
    std::string path = testing::TempDir() + "cone_flat.PS";
    std::remove(path.c_str());
    Dialogue d("\nflat\n" + path + "\n");
    horn(20, 20, 0, 150, 19.6).PS_template(CompanionOptions{});
    EXPECT_NE(d.out.str().find("No template"), std::string::npos) << d.out.str();
    // The refusal has to come before the first question, not after the user has typed a
    // description.
    EXPECT_EQ(d.out.str().find("description line"), std::string::npos);
    EXPECT_FALSE(std::ifstream(path).is_open());
}

namespace {

// The same template without its labels, so that the marks are the sector alone.
std::string without_labels(const std::vector<std::string>& lines)
{
    std::string out;
    bool label = false;
    for (const std::string& s : lines) {
        if (s == "/Helvetica-Bold findfont")
            label = true;
        if (!label)
            out += s + "\n";
        if (s == "  ")
            label = false;
    }
    return out;
}

}  // namespace

TEST(ConicalTemplateGhostscript, EverySectorRendersAtItsSize)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    const double optimum_20dB_aperture = 132.0294521;
    const double optimum_20dB_flare = 0.3475520563;
    // The boxes are worked out from the rounded numbers in the file, at 72 / 25.4 points per
    // millimetre. For the worked horn the left edge is 219.1 - 194.1 = 25 mm = 70.87, the right
    // edge is the apex at 219.1 mm = 621.07, the top is 140 + 194.1 mm = 947.06, and the bottom is
    // the arc's end at 182.8 degrees, 9.48 mm below the apex = 369.97.
    struct Case {
        const char* name;
        Conical_horn h;
        double box[4];  // the sector's extent, points: left, bottom, right, top
    } cases[] = {
        {"worked horn", worked_horn(), {70.87, 369.97, 621.07, 947.06}},
        {"60 degrees", horn(20, 100, 60 / crad, 23.09, 13.0), {70.87, 233.18, 398.21, 560.52}},
        {"268.8 degrees", horn(20, 100, 48.3 / crad, 35.64, 14.1), {70.87, 207.01, 450.50, 586.69}},
        {"269.2 degrees", horn(20, 100, 48.4 / crad, 35.52, 14.1), {70.87, 207.34, 449.92, 586.37}},
        {"W2IMU feed", horn(23, 40, 44.8 / crad * lambda_10G / 40, 12.80, 9.61), {70.87, 294.35, 206.91, 499.35}},
        {"optimum 20 dBi",
         horn(20, optimum_20dB_aperture, optimum_20dB_flare, 154.63, 20.01),
         {70.87, 100.87, 620.22, 946.20}},
    };
    for (const Case& k : cases) {
        Written w = write_template(k.h);
        Render whole = ghostscript_bbox_of_text(template_text(k.h), "cone_gs.PS");
        EXPECT_TRUE(rendered_cleanly(whole)) << k.name;

        Render sector = ghostscript_bbox_of_text(without_labels(w.lines), "cone_gs_sector.PS");
        ASSERT_FALSE(sector.boxes.empty()) << k.name << "\n" << sector.output;
        // The 1-point line adds half a point around the outline.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sector.box().edges()[i], k.box[i], 0.75) << k.name << " edge " << i;
        // The labels stand above the sector.
        EXPECT_GT(whole.box().ury, sector.box().ury + 40) << k.name;
    }
}
