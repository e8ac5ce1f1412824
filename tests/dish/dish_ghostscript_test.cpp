// The dish templates are printed at full size, so they must be valid
// PostScript that lands where its own numbers say. Ghostscript's bbox
// device reports the extent of everything marked on the page, in points.
#include "dish/dish.h"
#include "support/ghostscript.h"
#include "companions/companions.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Writes the template of a dish through the program's own dialogue.
std::string make_template(double diameter, double focal_length, const std::string& name)
{
    std::string path = testing::TempDir() + name;
    Dialogue typed("\nGhostscript check\n" + path + "\n");
    Dish d;
    d.diameter = diameter;
    d.focal_length = focal_length;
    d.f_over_D = focal_length / diameter;
    d.PS_template(CompanionOptions{});
    EXPECT_EQ(typed.err.str(), "");
    return path;
}

// Where the file says its drawing is: the origin it translates to (in
// points, through its own /mm factor) and the rim corner of the profile.
struct Geometry {
    double origin_x = 0, origin_y = 0, mm = 0;
    double rim_depth = 0;
    int prad = 0;
};

Geometry geometry_of(const std::string& text)
{
    Geometry g;
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(\n/mm \{ ([0-9.]+) mul \} def\n)")));
    g.mm = std::stod(m[1]);
    EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(\n([0-9.]+) mm ([0-9.]+) mm translate\n)")));
    g.origin_x = std::stod(m[1]) * g.mm;
    g.origin_y = std::stod(m[2]) * g.mm;
    EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(\n([0-9.]+) -([0-9]+) lineto\nstroke \n)")));
    g.rim_depth = std::stod(m[1]);
    g.prad = std::stoi(m[2]);
    return g;
}

// Lines are stroked 1 point wide, so every edge shows half a point beyond
// its path; the bbox device works at a resolution finer than 0.02 point.
constexpr double half_line = 0.5;
constexpr double tolerance = 0.05;

}  // namespace

TEST_F(Ghostscript, HundredMillimetreDishLandsWhereItsNumbersSay)
{
    std::string path = make_template(100, 40, "dish_gs_100.PS");
    std::string text = read_file(path);
    Geometry g = geometry_of(text);
    EXPECT_EQ(g.prad, 141);
    EXPECT_NEAR(g.rim_depth, 43.835, 1e-9);

    // The profile and its box alone: from the vertex on the axis to the
    // rim depth across, and down the radius.
    std::string drawing = std::regex_replace(
        text, std::regex(R"(/Helvetica-Bold findfont\n(.*\n)*?.* show\n)"), "");
    ASSERT_NE(drawing, text);
    std::string drawing_path = path + ".drawing.PS";
    std::ofstream(drawing_path) << drawing;
    Render d = ghostscript_bbox(drawing_path);
    Box drawn = d.box();
    EXPECT_TRUE(rendered_cleanly(d));
    EXPECT_NEAR(drawn.llx, g.origin_x - half_line, tolerance);
    EXPECT_NEAR(drawn.urx, g.origin_x + g.rim_depth + half_line, tolerance);
    EXPECT_NEAR(drawn.ury, g.origin_y + half_line, tolerance);
    EXPECT_NEAR(drawn.lly, g.origin_y - g.prad - half_line, tolerance);

    // With the label, which starts 25 mm left of the origin and stays
    // within the height of the profile.
    Render full = ghostscript_bbox(path);
    Box all = full.box();
    EXPECT_TRUE(rendered_cleanly(full));
    EXPECT_GE(all.llx, g.origin_x - 25 * g.mm);
    EXPECT_LT(all.llx, g.origin_x - 25 * g.mm + 1.5);
    EXPECT_GT(all.urx, drawn.urx);
    EXPECT_NEAR(all.ury, drawn.ury, tolerance);
    EXPECT_NEAR(all.lly, drawn.lly, tolerance);

    std::remove(drawing_path.c_str());
    std::remove(path.c_str());
}

TEST_F(Ghostscript, SixHundredMillimetreDishRunsOffTheBottomOfThePage)
{
    std::string path = make_template(600, 250, "dish_gs_600.PS");
    Geometry g = geometry_of(read_file(path));
    EXPECT_EQ(g.prad, 850);
    Render r = ghostscript_bbox(path);
    EXPECT_TRUE(rendered_cleanly(r));
    EXPECT_NEAR(r.box().urx, g.origin_x + g.rim_depth + half_line, tolerance);
    EXPECT_NEAR(r.box().ury, g.origin_y + half_line, tolerance);
    // 850 points of radius below an origin 737 points up the page.
    EXPECT_NEAR(r.box().lly, 0, tolerance);
    std::remove(path.c_str());
    std::remove((companion_base(path) + ".pdf").c_str());
}

TEST_F(Ghostscript, BrokenPostScriptIsCaught)
{
    // The check itself must see a fault: an undefined name.
    std::string path = testing::TempDir() + "dish_gs_broken.PS";
    std::ofstream(path) << "%! PostScript\n0 0 moveto 10 10 lineto strke\nshowpage\n";
    Render r = ghostscript_bbox(path);
    EXPECT_TRUE(r.status != 0 || r.output.find("Error") != std::string::npos) << r.output;
    std::remove(path.c_str());
}
