#include "horn/horn.h"

#include "horn/test_support.h"
#include "support/ghostscript.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

constexpr double pt_per_mm = 72 / 25.4;

std::string template_text(Horn h, const std::string& descriptor = "test")
{
    std::ostringstream os;
    h.write_template(os, descriptor, current_units());
    return os.str();
}

bool has_line(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

double distance(const Point& a, const Point& b) { return std::hypot(a.xc - b.xc, a.yc - b.yc); }

}  // namespace

// Folded up, every slanted edge must join throat corner to mouth corner of
// the horn in space, and every wall keep its throat and mouth widths.
TEST(HornCoords, DevelopmentFoldsIntoTheHorn)
{
    Horn h = optimum_wr90_horn(20);
    double dx = (h.H_aperture - h.H_wg) / 2, dy = (h.E_aperture - h.E_wg) / 2;
    double edge = std::sqrt(dx * dx + dy * dy + h.axial_length * h.axial_length);
    EXPECT_NEAR(edge, 166.689648, 1e-6);
    for (int i = 0; i <= 4; ++i)
        EXPECT_NEAR(distance(h.inner[i], h.outer[i]), edge, 1e-9) << i;
    const double throat[] = {h.E_wg, h.H_wg, h.E_wg, h.H_wg};
    const double mouth[] = {h.E_aperture, h.H_aperture, h.E_aperture, h.H_aperture};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(distance(h.inner[i], h.inner[i + 1]), throat[i], 1e-9) << i;
        EXPECT_NEAR(distance(h.outer[i], h.outer[i + 1]), mouth[i], 1e-9) << i;
    }
    EXPECT_EQ(h.inner[0].xc, 0);
    EXPECT_EQ(h.inner[0].yc, 0);
    EXPECT_NEAR(h.outer[0].xc, -44.986608, 1e-6);
    EXPECT_NEAR(h.outer[0].yc, 160.504342, 1e-6);
    EXPECT_NEAR(h.outer[4].xc, 161.171224, 1e-6);
    EXPECT_NEAR(h.outer[4].yc, -142.116258, 1e-6);
    // The flap: 7 mm edges at 45 degrees to the last slanted edge, leaning
    // towards each other on its outer side.
    EXPECT_NEAR(distance(h.inner[4], h.inner[5]), 7, 1e-9);
    EXPECT_NEAR(distance(h.outer[4], h.outer[5]), 7, 1e-9);
    EXPECT_NEAR(h.inner[5].xc, 26.978209, 1e-6);
    EXPECT_NEAR(h.inner[5].yc, -51.692107, 1e-6);
    EXPECT_NEAR(h.outer[5].xc, 154.262711, 1e-6);
    EXPECT_NEAR(h.outer[5].yc, -143.244288, 1e-6);
}

TEST(HornTemplateLayout, OnePageBelow260mmOfHeight)
{
    struct Case {
        double top, bottom;  // y of outer[0] and outer[4]
        int pages;
    } cases[] = {{200, -59.99, 1}, {200, -60, 2}, {200.5, -59.5, 2}};
    for (const Case& k : cases) {
        Horn h;
        h.outer[0] = Point(-10, k.top);
        h.outer[4] = Point(-20, k.bottom);
        Point offset;
        EXPECT_EQ(h.template_layout(offset), k.pages) << k.bottom;
        EXPECT_EQ(offset.xc, k.pages == 1 ? 45 : 35);
        EXPECT_EQ(offset.yc, 254 - k.top);
    }
    Horn h15 = optimum_wr90_horn(15);
    Point offset;
    EXPECT_EQ(h15.template_layout(offset), 1);
    // outer[4] (x -29.988) lies left of outer[0] (x -23.075).
    EXPECT_NEAR(offset.xc, 54.988305, 1e-6);
    EXPECT_NEAR(offset.yc, 209.135911, 1e-6);
    Horn h20 = optimum_wr90_horn(20);
    EXPECT_EQ(h20.template_layout(offset), 2);
    EXPECT_NEAR(offset.xc, 69.986608, 1e-6);
    EXPECT_NEAR(offset.yc, 93.495658, 1e-6);
}

TEST(HornTemplate, TwentyDecibelHornOnTwoPages)
{
    Horn h = optimum_wr90_horn(20);
    std::string t = template_text(h, "");
    EXPECT_TRUE(has_line(t, "%%"));
    EXPECT_TRUE(has_line(t, "% Template for 20 dBi pyramidal horn for 10368 MHz"));
    EXPECT_TRUE(has_line(t, "(Template for 20.02 dBi horn for 10368 MHz) show"));
    EXPECT_TRUE(has_line(t, "%   H-Plane phase center is 4.08 wavelengths inside horn mouth"));
    // The same translation on both pages: the H side is not wider than 190 mm.
    std::vector<std::string> v = lines_of(t);
    int translations = 0;
    for (const std::string& line : v)
        translations += line == "69.99 mm 93.5 mm translate";
    EXPECT_EQ(translations, 2);
    // Page 2 carries the H side.
    std::string page2 = t.substr(t.find("% H-plane side of HORN"));
    EXPECT_EQ(page2.find("newpath\n0 mm 0 mm moveto\n-56.16 mm 156.9 mm lineto\n79.02 mm 156.9 mm lineto\n"
                         "22.86 mm 0 mm lineto\n0 mm 0 mm lineto\nstroke\n"),
              page2.find("newpath"));
    EXPECT_TRUE(has_line(page2, "(H-plane) show"));
    EXPECT_EQ(t.substr(t.size() - 20), "grestore\nshowpage\n%\n");
}

// The writer leaves the horn as it found it: the H side of a two-page
// template is drawn from copies of the corners.
TEST(HornTemplate, WritingTwiceGivesTheSameBytes)
{
    for (int gain : {15, 20, 25}) {
        const Horn h = optimum_wr90_horn(gain);
        std::ostringstream first, second;
        h.write_template(first, "twice", UnitSystem::millimetres);
        h.write_template(second, "twice", UnitSystem::millimetres);
        EXPECT_EQ(first.str(), second.str()) << gain << " dB";
    }
}

TEST(HornTemplate, WideHSideIsCentredOnItsOwnPage)
{
    struct Case {
        double H_aperture;
        const char* page2_translation;
    } cases[] = {
        // 190.0 keeps the first page's translation: 25 + (100 - 10.16) / 2,
        // 254 less the slant of the E side, hypot(300, (190 - 22.86) / 2).
        {190.0, "69.92 mm -57.42 mm translate"},
        // Above 190: (215 - 190.2) / 2 + 44.92, 254 - hypot(300, 83.67).
        {190.2, "57.32 mm -57.45 mm translate"},
    };
    for (const Case& k : cases) {
        Horn h = wr90_horn(300, k.H_aperture, 100);
        Dialogue d;
        h.horn_angles();
        h.coords();
        std::string t = template_text(h);
        std::string page2 = t.substr(t.find("% H-plane side of HORN"));
        EXPECT_TRUE(has_line(page2, k.page2_translation)) << k.H_aperture << "\n" << page2;
    }
}

TEST(HornTemplate, LabelShowsWholeMegahertzAtAnyFrequency)
{
    Horn h = optimum_wr90_horn(15);
    h.freq = 47088.9;
    std::string t = template_text(h);
    EXPECT_TRUE(has_line(t, "% Template for 15 dBi pyramidal horn for 47089 MHz"));
    EXPECT_TRUE(has_line(t, "(Template for 15.02 dBi horn for 47088 MHz) show"));
    h.freq = 123456.7;
    t = template_text(h);
    EXPECT_TRUE(has_line(t, "% Template for 15 dBi pyramidal horn for 1.2346e+05 MHz"));
    EXPECT_TRUE(has_line(t, "(Template for 15.02 dBi horn for 123456 MHz) show"));
}

TEST(HornTemplate, InchesInTheCommentsMillimetresInTheDrawing)
{
    InchUnits inches;
    Horn h = optimum_wr90_horn(15);
    std::string t = template_text(h);
    // 36.144 mm, 76.016 mm, 56.309 mm over 25.4.
    EXPECT_TRUE(has_line(t, "%   Axial length of horn is 1.423  inches ")) << t;
    EXPECT_TRUE(has_line(t, "%   H-plane aperture of horn is 2.993  inches "));
    EXPECT_TRUE(has_line(t, "%   E-plane aperture of horn is 2.217  inches "));
    EXPECT_TRUE(has_line(t, "% Waveguide size is 0.9  inches  x 0.4  inches "));
    EXPECT_TRUE(has_line(t, "54.99 mm 209.1 mm translate"));
    EXPECT_TRUE(has_line(t, "-23.07 mm 44.86 mm lineto"));
}

namespace {

// The template with hairlines and without labels and fold lines: what is
// left is the outline of the development.
std::string outline_only(const std::string& t)
{
    std::string out;
    bool skip = false;
    for (const std::string& line : lines_of(t)) {
        if (line == "% fold lines")
            skip = true;
        if (line.rfind("% END HORN", 0) == 0)
            skip = false;
        if (skip || line.find(") show") != std::string::npos)
            continue;
        out += line + "\n";
        if (line == "gsave")
            out += "0 setlinewidth\n";
    }
    return out;
}

void expect_box(const Box& b, double x0, double y0, double x1, double y1)
{
    // mm; the translation and the corners are written with 4 digits.
    const double tol = 0.15;
    EXPECT_NEAR(b.llx / pt_per_mm, x0, tol);
    EXPECT_NEAR(b.lly / pt_per_mm, y0, tol);
    EXPECT_NEAR(b.urx / pt_per_mm, x1, tol);
    EXPECT_NEAR(b.ury / pt_per_mm, y1, tol);
}

}  // namespace

TEST(HornTemplateGhostscript, BothFormsRenderAndDrawTheDevelopment)
{
    SKIP_WITHOUT_GHOSTSCRIPT();
    Horn h15 = optimum_wr90_horn(15);
    Horn h20 = optimum_wr90_horn(20);
    for (Horn* h : {&h15, &h20})
        EXPECT_TRUE(rendered_cleanly(ghostscript_bbox_of_text(template_text(*h), "horn_full.PS")));
    // One page: 118.82 mm high from the mouth edge of the first E side at
    // 254 mm; outer[4] at 25 mm, the solder flap's outer corner beyond it
    // 1.95 mm further left, outer[2] rightmost.
    Render one = ghostscript_bbox_of_text(outline_only(template_text(h15)), "horn_one.PS");
    ASSERT_EQ(one.boxes.size(), 1u) << one.output;
    expect_box(one.boxes[0], 25.0 - 1.95, 254.0 - 118.82, 25.0 + 72.376 + 29.988, 254.0);
    // Two pages: the E side (mouth 100.13, slant 160.50) from 25 mm, then
    // the H side (mouth 135.18, slant 156.94) on the same translation.
    Render two = ghostscript_bbox_of_text(outline_only(template_text(h20)), "horn_two.PS");
    ASSERT_EQ(two.boxes.size(), 2u) << two.output;
    expect_box(two.boxes[0], 25.0, 254.0 - 160.50, 25.0 + 100.13, 254.0);
    double x0 = 69.99 - (135.18 - 22.86) / 2;
    expect_box(two.boxes[1], x0, 93.5, x0 + 135.18, 93.5 + 156.94);
}
