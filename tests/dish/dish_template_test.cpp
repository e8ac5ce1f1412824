/*
 * Checks the PostScript text written for a parabolic dish, byte for byte, against strings put
 * together here. Most tests set up a Dish, write it to memory and compare whole blocks or single
 * lines. Others drive PS_template with typed answers and look at what it prints and whether it
 * leaves a file. The line layout ties them together: 25 lines of heading, one curve line per point
 * of radius with the axis included, then 20 closing lines, so a changed heading shifts every fixed
 * index.
 */
#include "dish/dish.h"

#include "companions/companions.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The ratio is derived here so that the three fields agree; 250 / 600 is what prints as 0.416667.
Dish dish(double diameter, double focal_length)
{
    Dish d;
    d.diameter = diameter;
    d.focal_length = focal_length;
    d.f_over_D = focal_length / diameter;
    return d;
}

// Units are read at the moment of the call, so a test that wants inches must switch before calling
// this.
std::string template_text(const Dish& d, const std::string& descriptor)
{
    std::ostringstream os;
    d.write_template(os, descriptor, current_units());
    return os.str();
}

const char* const stars = "**********************************************";

// Everything after the identification line up to the first curve point.
std::string fixed_head()
{
    // These are 19 lines; the six before them (title, two of sizes, a blank, a percent sign, the
    // description) make 25, so the curve starts at index 25.
    return std::string("% Print on PostScript printer\n"
                       "% cut along the curve,\n"
                       "% and use it as a template for the dish.\n\n\n"
                       "%\n"
                       "/in { 72 mul } def\n"
                       "/mm { 2.834646 mul } def\n"
                       "%\n"
                       "% 100% scaling factors - change for printer correction\n"
                       "1.0 1.0 scale \n"
                       "%\n"
                       "% DISH ")
           + stars + "\n\n50 mm 260 mm translate\n% DISH\ngsave\nnewpath\n0 mm 0 mm moveto\n";
}

// The box at the rim depth and the label, after the last curve point.
std::string tail(const std::string& rim, const std::string& prad, const std::string& label)
{
    // Twenty lines, the label being the 14th. The minus before prad is fixed text, so this does
    // not suit a radius of 0, which is written without a sign.
    return "stroke \n\nnewpath\n" + rim + " -" + prad + " moveto\n" + rim + " 0 lineto \n"
           + "0 0 lineto \n0 -" + prad + " lineto\n" + rim + " -" + prad + " lineto\n"
           + "stroke\n/Helvetica-Bold findfont\n14 scalefont\nsetfont\n-25 mm -25 mm moveto\n"
           + label + "\n-25 mm  -35 mm moveto\n  \n% END DISH " + stars
           + "\ngrestore\nshowpage\n%\n";
}

// The numbers are kept as text because their rounding to six significant digits is checked too.
struct TemplateCase {
    double diameter;
    double focal_length;
    const char* lines_2_3;
    int prad;
    const char* second_point;  // the curve point at 1 point from the axis
    const char* rim;           // prad^2 / (4 f x 2.834636)
    const char* label;
};

// Rim depths worked out independently: 141^2 / (160 x 2.834636) and
// 850^2 / (1000 x 2.834636).
const TemplateCase template_cases[] = {
    {100, 40,
     "% template for 100  mm.   parabolic dish\n% with f/d = 0.4 and focal length = 40  mm.  \n", 141,
     "0.00220487 -1 lineto", "43.835", "(Template for 100mm dish with f/d = 0.4 ) show"},
    // An f/D from a depth shows six digits of 5/12.
    {600, 250,
     "% template for 600  mm.   parabolic dish\n% with f/d = 0.416667 and focal length = 250  mm.  \n",
     850, "0.000352779 -1 lineto", "254.883",
     "(Template for 600mm dish with f/d = 0.416667 ) show"},
};

}  // namespace

TEST(DishTemplate, EveryLineInItsOrder)
{
    for (const TemplateCase& k : template_cases) {
        SCOPED_TRACE(k.diameter);
        std::string text = template_text(dish(k.diameter, k.focal_length), "A 10 GHz dish");
        std::string head = "%! PostScript\n" + std::string(k.lines_2_3) + " \n%\n%A 10 GHz dish%\n"
                           + fixed_head();
        ASSERT_EQ(text.substr(0, head.size()), head);

        // One curve line per point of radius, from the vertex to the rim.
        std::vector<std::string> curve = lines_of(text.substr(head.size()));
        // Strictly more lines than curve points, so that the resize below cuts off the tail and
        // cannot pad with empty strings.
        ASSERT_GT(curve.size(), static_cast<std::size_t>(k.prad + 1));
        curve.resize(k.prad + 1);
        EXPECT_EQ(curve.front(), "0 0 lineto");
        EXPECT_EQ(curve[1], k.second_point);
        EXPECT_EQ(curve.back(), std::string(k.rim) + " -" + std::to_string(k.prad) + " lineto");
        // Only the axis has no minus sign: point 0 ends in " 0 lineto", point 5 in " -5 lineto".
        for (int i = 0; i <= k.prad; ++i)
            ASSERT_NE(curve[i].find(" " + std::string(i ? "-" : "") + std::to_string(i) + " lineto"),
                      std::string::npos)
                << curve[i];

        std::string want_tail = tail(k.rim, std::to_string(k.prad), k.label);
        // Without this a short text would make the unsigned subtraction below wrap round, and
        // substr would throw.
        ASSERT_GE(text.size(), want_tail.size());
        EXPECT_EQ(text.substr(text.size() - want_tail.size()), want_tail);
        // For the 100 mm dish that is 25 + 142 + 20 = 187 lines.
        EXPECT_EQ(lines_of(text).size(), 25u + (k.prad + 1) + 20u);
    }
}

TEST(DishTemplate, CurveDepthsAreSquaresOverFourFocalLengthsInPoints)
{
    // 140^2 / 453.54176 at 140 points from the axis of the 100 mm dish.
    std::vector<std::string> lines = lines_of(template_text(dish(100, 40), ""));
    EXPECT_EQ(lines[25 + 140], "43.2154 -140 lineto");
    EXPECT_EQ(lines[25 + 100], "22.0487 -100 lineto");
}

TEST(DishTemplate, TinyDishIsASinglePointAndAnEmptyBox)
{
    // A radius of 0.25 mm is about 0.71 points, cut to 0, so the curve is the vertex alone and the
    // box has no size.
    std::string text = template_text(dish(0.5, 0.2), "");
    EXPECT_NE(text.find("0 mm 0 mm moveto\n0 0 lineto\nstroke \n\nnewpath\n0 0 moveto\n0 0 lineto \n"),
              std::string::npos);
}

TEST(DishTemplate, InchesInTheCommentsMillimetresOnThePage)
{
    InchUnits inches;
    // A 4 inch dish at f/D 0.5.
    std::vector<std::string> lines =
        lines_of(template_text(dish(4 * 25.399999618530273, 2 * 25.399999618530273), ""));
    EXPECT_EQ(lines[1], "% template for 4  inches  parabolic dish");
    EXPECT_EQ(lines[2], "% with f/d = 0.5 and focal length = 2  inches ");
    ASSERT_GT(lines.size(), 5u);
    // Six lines follow the label. It stays in millimetres even with inches in force: 4 x 25.4 =
    // 101.6.
    EXPECT_EQ(lines[lines.size() - 7], "(Template for 101.6mm dish with f/d = 0.5 ) show");
    EXPECT_EQ(lines[25 + 143], "35.5019 -143 lineto");  // 143^2 / (4 x 50.8 x 2.834636)
}

TEST(DishTemplate, DialogueNamesTheFileAndEmptyDescriptionGivesTwoPercents)
{
    std::string name = testing::TempDir() + "dish_dialogue.PS";
    std::remove(name.c_str());
    Dialogue t("y\n\n" + name + "\n");
    // What remains is that line end, an empty line for the description, and the file name. The
    // other dialogues here begin with the same pending line end.
    t.in.get();  // the answer y was taken; its line end is pending
    Dish d = dish(100, 40);
    d.PS_template(CompanionOptions{});
    std::string pdf = testing::TempDir() + "dish_dialogue.pdf";
    EXPECT_EQ(t.out.str(), " Dish description line: File name for dish template (should be .PS ):  The template fits one "
                           "sheet of A4: " + pdf + " prints it at 100 % \n");
    EXPECT_EQ(t.err.str(), "");
    std::string file = read_file(name);
    // The dialogue must add nothing of its own to what write_template produces.
    EXPECT_EQ(file, template_text(d, ""));
    EXPECT_EQ(lines_of(file).at(5), "%%");
    std::remove(name.c_str());
    std::remove(pdf.c_str());
}

TEST(DishTemplate, FileThatCannotBeCreatedIsReportedAndTheWriterEnds)
{
    Dialogue t("\nmy dish\nno-such-folder/dish.PS\n");
    dish(600, 250).PS_template(CompanionOptions{});
    EXPECT_EQ(t.err.str(), "Cannot open output file for output");
    std::ifstream f("no-such-folder/dish.PS");
    EXPECT_FALSE(f.is_open());
}

TEST(DishTemplate, DishTooLargeForSixteenBitRadiusGetsNoFile)
{
    std::string name = testing::TempDir() + "dish_huge.PS";
    std::remove(name.c_str());
    Dialogue t("\n\n" + name + "\n");
    // Half of 23119.73 mm is just over 32768 points, one more than a signed 16-bit number holds;
    // 23119.72 mm stays just below and is cut to 32767.
    dish(23119.73, 10000).PS_template(CompanionOptions{});
    // The exact match also shows that the refusal comes before either question is asked.
    EXPECT_EQ(t.out.str(),
              "\n *** No template: a dish this large (a radius over 32767 points,"
              "\n *** a diameter of about 23 metres or more) cannot be drawn\n");
    std::ifstream f(name);
    EXPECT_FALSE(f.is_open());

    // The largest radius that fits still ends its curve at the rim.
    std::vector<std::string> lines = lines_of(template_text(dish(23119.72, 10000), ""));
    EXPECT_EQ(lines[25 + 32767], "9469.26 -32767 lineto");  // 32767^2 / (40000 x 2.834636)
}
