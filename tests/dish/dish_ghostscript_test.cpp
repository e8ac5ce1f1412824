// The dish templates are printed at full size, so they must be valid
// PostScript that lands where its own numbers say. Ghostscript's bbox
// device reports the extent of everything marked on the page, in points.
#include "dish/dish.h"
#include "shell/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

bool have_ghostscript()
{
    return std::system("command -v gs >/dev/null 2>&1") == 0;
}

struct Render {
    int status = -1;
    std::string output;  // console and error output of gs
    double llx = 0, lly = 0, urx = 0, ury = 0;
    bool has_box = false;
};

Render bbox_of(const std::string& file)
{
    Render r;
    std::string cmd = "gs -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + file + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        r.output.append(buf, n);
    r.status = pclose(p);
    std::smatch m;
    static const std::regex box(R"(%%HiResBoundingBox: ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+))");
    if (std::regex_search(r.output, m, box)) {
        r.has_box = true;
        r.llx = std::stod(m[1]);
        r.lly = std::stod(m[2]);
        r.urx = std::stod(m[3]);
        r.ury = std::stod(m[4]);
    }
    return r;
}

std::string read_file(const std::string& name)
{
    std::ifstream f(name);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Writes the template of a dish through the program's own dialogue.
std::string make_template(double diameter, double focal_length, const std::string& name)
{
    std::string path = testing::TempDir() + name;
    std::istringstream in("\nGhostscript check\n" + path + "\n");
    std::ostringstream out, err;
    ConsoleScope scope(in, out, err);
    Dish d;
    d.diameter = diameter;
    d.focal_length = focal_length;
    d.f_over_D = focal_length / diameter;
    d.PS_template();
    EXPECT_EQ(err.str(), "");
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

void expect_clean(const Render& r)
{
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;
    EXPECT_TRUE(r.has_box) << r.output;
}

// Lines are stroked 1 point wide, so every edge shows half a point beyond
// its path; the bbox device works at a resolution finer than 0.02 point.
constexpr double half_line = 0.5;
constexpr double tolerance = 0.05;

class Ghostscript : public testing::Test {
protected:
    void SetUp() override
    {
        if (have_ghostscript())
            return;
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "ghostscript (gs) is required in CI and is not installed";
        GTEST_SKIP() << "ghostscript (gs) is not installed: the templates are not rendered";
    }
};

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
    Render d = bbox_of(drawing_path);
    expect_clean(d);
    EXPECT_NEAR(d.llx, g.origin_x - half_line, tolerance);
    EXPECT_NEAR(d.urx, g.origin_x + g.rim_depth + half_line, tolerance);
    EXPECT_NEAR(d.ury, g.origin_y + half_line, tolerance);
    EXPECT_NEAR(d.lly, g.origin_y - g.prad - half_line, tolerance);

    // With the label, which starts 25 mm left of the origin and stays
    // within the height of the profile.
    Render full = bbox_of(path);
    expect_clean(full);
    EXPECT_GE(full.llx, g.origin_x - 25 * g.mm);
    EXPECT_LT(full.llx, g.origin_x - 25 * g.mm + 1.5);
    EXPECT_GT(full.urx, d.urx);
    EXPECT_NEAR(full.ury, d.ury, tolerance);
    EXPECT_NEAR(full.lly, d.lly, tolerance);

    std::remove(drawing_path.c_str());
    std::remove(path.c_str());
}

TEST_F(Ghostscript, SixHundredMillimetreDishRunsOffTheBottomOfThePage)
{
    std::string path = make_template(600, 250, "dish_gs_600.PS");
    Geometry g = geometry_of(read_file(path));
    EXPECT_EQ(g.prad, 850);
    Render r = bbox_of(path);
    expect_clean(r);
    EXPECT_NEAR(r.urx, g.origin_x + g.rim_depth + half_line, tolerance);
    EXPECT_NEAR(r.ury, g.origin_y + half_line, tolerance);
    // 850 points of radius below an origin 737 points up the page.
    EXPECT_NEAR(r.lly, 0, tolerance);
    std::remove(path.c_str());
}

TEST_F(Ghostscript, BrokenPostScriptIsCaught)
{
    // The check itself must see a fault: an undefined name.
    std::string path = testing::TempDir() + "dish_gs_broken.PS";
    std::ofstream(path) << "%! PostScript\n0 0 moveto 10 10 lineto strke\nshowpage\n";
    Render r = bbox_of(path);
    EXPECT_TRUE(r.status != 0 || r.output.find("Error") != std::string::npos) << r.output;
    std::remove(path.c_str());
}
