// A template's companions: the ink each writer records, the companions'
// names, and the notice, through the templates'
// own dialogue. Expected extents are hand calculations: a 1-point line
// reaches 10 half points (1.7639 mm) past its path, a label from 0.1 em
// before its first advance to 0.1 em past its last, 0.3 em below and
// 0.8 em above its baseline, an em of 14 points being 4.9389 mm.
#include "companions/companions.h"

#include "print/cutter_files.h"

#include "support/sample_templates.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Lengths in points become millimetres through the divisor 2.834646, which is 72 / 25.4 points to
// the millimetre.
constexpr double reach = 5 / 2.834646;  // 5 points in the file's mm
constexpr double em = 14 / 2.834646;
const double deg = std::acos(-1.0) / 180;

// Sides come in the order left, bottom, right, top, in mm. The checks are EXPECTs, so one run
// reports each side that is off, and an empty extent fails too.
void expect_extent(const Extent& e, double left, double bottom, double right, double top, double tol = 1e-4)
{
    EXPECT_FALSE(e.empty);
    EXPECT_NEAR(e.left, left, tol);
    EXPECT_NEAR(e.bottom, bottom, tol);
    EXPECT_NEAR(e.right, right, tol);
    EXPECT_NEAR(e.top, top, tol);
}

}  // namespace

TEST(CompanionNames, TheFilesOwnNameWithoutItsExtension)
{
    // Only what follows the last dot of the last path part is cut: the dot in the folder v1.2 does
    // not count, dish.600.PS loses .PS alone, and a name that begins with its only dot, such as
    // .PS, stays whole.
    struct Case {
        const char* typed;
        const char* base;
    } cases[] = {
        {"h20.PS", "h20"},
        {"cone", "cone"},
        {"v1.2/cone", "v1.2/cone"},
        {"v1.2/cone.ps", "v1.2/cone"},
        {"dish.600.PS", "dish.600"},
        {".PS", ".PS"},
        {"out/.horn", "out/.horn"},
        {"horn.", "horn"},
        {"/tmp/x-tiles/h", "/tmp/x-tiles/h"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(companion_base(k.typed), k.base) << k.typed;
}

TEST(TemplateInk, EachWriterRecordsWhatItsPagesDraw)
{
    // The 600 mm dish: the box from the vertex at (50, 260) to the rim
    // 254.883 points across and 850 down, and its label at (25, 235),
    // 21425 thousandths of an em wide.
    Written dish = written(sample_dish(600, 250));
    // ASSERT rather than EXPECT, so that a wrong page count ends the test before an extent is
    // indexed.
    ASSERT_EQ(dish.drawn.pages.size(), 1u);
    // The left side belongs to the label (24.51 mm, against 48.24 for the box) and the other three
    // to the box: bottom -41.63, right 141.68, top 261.76. That makes 117.17 x 303.39 mm, the size
    // the notice tests expect for this dish.
    expect_extent(dish.extents[0], 25 - 0.1 * em, 260 - 850 / 2.834646 - reach,
                  50 + 254.883 / 2.834646 + reach, 260 + reach);
    EXPECT_EQ(dish.drawn.title, "Template for 600mm dish with f/d = 0.416667 ");

    // The worked cone: apex at (219.1, 140), outer arc of 194.1 mm from 90
    // to 182.8 degrees, so its left edge at 180; the label at
    // (-194.1, 214.1) from the apex, 22506 thousandths wide, stands above it.
    Written cone = written(worked_cone());
    ASSERT_EQ(cone.drawn.pages.size(), 1u);
    // The arc passes 180 degrees, so the left side is the full radius from the apex (23.24 mm),
    // while the bottom is the arc's end at 182.8 degrees (128.75 mm). The top is the label's:
    // baseline 140 + 214.1 = 354.1, plus 0.8 em.
    expect_extent(cone.extents[0], 219.1 - 194.1 - reach, 140 + 194.1 * std::sin(182.8 * deg) - reach,
                  219.1 + reach, 354.1 + 0.8 * em);
    EXPECT_EQ(cone.drawn.title, "Template for 19 dBi conical horn for 10000 MHz");

    // The 20 dB horn's two pages, translated by (69.99, 93.5): the E side
    // from x -44.99 to 55.15 and up to 160.5, its label at (-34.99, 172.5)
    // 20172 thousandths wide; the H side from -56.16 to 79.02, up to 156.9.
    Written h20 = written(optimum_wr90_horn(20));
    ASSERT_EQ(h20.drawn.pages.size(), 2u);
    // The label sets the right side here: it ends at 135.12 mm, while the drawn side reaches only
    // 126.90 mm with its line width.
    expect_extent(h20.extents[0], 69.99 - 44.99 - reach, 93.5 - reach, 69.99 - 34.99 + 20.172 * em + 0.1 * em,
                  93.5 + 172.5 + 0.8 * em);
    // On this page the drawn side sets the right edge. The 168.9 is the label's baseline, 12 mm
    // above the side's top at 156.9, just as 172.5 stands above 160.5 on the first page.
    expect_extent(h20.extents[1], 69.99 - 56.16 - reach, 93.5 - reach, 69.99 + 79.02 + reach,
                  93.5 + 168.9 + 0.8 * em);
    EXPECT_EQ(h20.drawn.title, "Template for 20.02 dBi horn for 10368 MHz");
}

namespace {

// TempDir() ends in a separator, so the name is simply appended.
std::string temp_path(const std::string& name) { return testing::TempDir() + name; }

struct Session {
    std::string console;
    std::string errors;
};

// Types an empty line, the description and the file name, then runs the template's dialogue. The
// template is taken by value, so temporaries can be passed and the caller's horn or dish is not
// changed. Each call has its own Dialogue, so a Session holds the output of one run only.
template <class T>
Session make_template(T t, const std::string& path, const CompanionOptions& options = {})
{
    Dialogue d("\nMy template\n" + path + "\n");
    t.PS_template(options);
    return {d.out.str(), d.err.str()};
}

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Every template also for the cutters.
const CompanionOptions both{true, true};

}  // namespace

TEST(CompanionNotice, OneLineAfterTheTemplateForEveryTemplate)
{
    const std::string horn = " Horn description line: File name for horn template (should be .PS ): ";
    const std::string dish = " Dish description line: File name for dish template (should be .PS ): ";
    struct Case {
        const char* name;
        std::function<Session(const std::string&)> make;
        // Made with the description that make_template types, so that the written file can be
        // compared with it whole.
        std::string text;
        std::string notice;  // with the file's folder for {}
    } cases[] = {
        {"h15.PS", [](const std::string& p) { return make_template(optimum_wr90_horn(15), p); },
         written(optimum_wr90_horn(15), "My template").text,
         horn + " The template's 2 pages fit a sheet of A4 each: {}h15.pdf prints them at 100 % \n"},
        {"h20.PS", [](const std::string& p) { return make_template(optimum_wr90_horn(20), p); },
         written(optimum_wr90_horn(20), "My template").text,
         horn + " The template's 3 pages fit a sheet of A4 each: {}h20.pdf prints them at 100 % \n"},
        {"d600.PS", [](const std::string& p) { return make_template(sample_dish(600, 250), p); },
         written(sample_dish(600, 250), "My template").text,
         dish + " The template is 117 x 303 mm, larger than a sheet of A4: {}d600.pdf holds it on 2 "
                "sheets of A4 and a map, to print at 100 % and join at the marks \n"},
    };
    // The page count in a notice is one more than the pages drawn: the 20 dB horn draws 2 and is
    // announced with 3, the worked cone draws 1 and is announced with 2.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::string path = temp_path(each.name);
        std::string pdf = companion_base(path) + ".pdf";
        Session s = each.make(path);
        std::string notice = each.notice;
        // Each expected notice must contain {}: without it find gives npos and replace throws.
        notice.replace(notice.find("{}"), 2, testing::TempDir());
        EXPECT_EQ(s.console, notice);
        // The console is compared whole above and the error stream must be empty, so a second
        // notice or a stray message fails the case.
        EXPECT_EQ(s.errors, "");
        EXPECT_EQ(read_file(path), each.text);
        EXPECT_EQ(read_file(pdf).substr(0, 8), "%PDF-1.4");
        std::remove(path.c_str());
        std::remove(pdf.c_str());
    }

    // The cone of the worked example fits in size but stands off the sheet.
    std::string cone = temp_path("cone");
    // The ink is about 198 x 229 mm, within the 210 x 297 mm of A4, but it runs to 220.86 mm on
    // the right and 358.05 mm at the top. The name has no extension, so the PDF is cone.pdf beside
    // it.
    Session s = make_template(worked_cone(), cone);
    EXPECT_NE(s.console.find("Rotation angle = 92.8 degrees \n The template's 2 pages fit a sheet of A4 each: " + cone
                             + ".pdf prints them at 100 % \n"),
              std::string::npos)
        << s.console;
    std::remove(cone.c_str());
    std::remove((cone + ".pdf").c_str());

    // Stays in force to the end of the test, so the checks in millimetres have to come before it.
    // 117.17 / 25.4 gives 4.6 and 303.39 / 25.4 gives 11.9.
    InchUnits inches;
    s = make_template(sample_dish(600, 250), temp_path("d600.PS"));
    // 117.17 and 303.39 mm.
    EXPECT_NE(s.console.find(" The template is 4.6 x 11.9 inches, larger than a sheet of A4: "),
              std::string::npos)
        << s.console;
    std::remove(temp_path("d600.PS").c_str());
    std::remove(temp_path("d600.pdf").c_str());
}

TEST(CompanionNotice, OneCutterFileOfEachKindWithBothPagesNamedInTheNotice)
{
    std::string path = temp_path("two.PS");
    Session s = make_template(optimum_wr90_horn(20), path, both);
    std::string base = temp_path("two");
    EXPECT_NE(s.console.find("; for a cutter " + base + ".svg and " + base + ".dxf \n"), std::string::npos)
        << s.console;
    std::string svg = read_file(base + ".svg"), dxf = read_file(base + ".dxf");
    EXPECT_EQ(svg.find(svg_file_start), 0u);
    // The marker must follow the fixed start directly, hence a position equal to that start's
    // length.
    EXPECT_EQ(svg.find("<!-- QUELMIR template two.PS -->\n"), std::string(svg_file_start).size());
    // In DXF the group code 999 introduces a comment, so here the marker can stand before the
    // fixed start.
    EXPECT_EQ(dxf.find("999\nQUELMIR template two.PS\n" + std::string(dxf_file_start)), 0u);
    for (const std::string* text : {&svg, &dxf}) {
        EXPECT_NE(text->find("page 1"), std::string::npos);
        EXPECT_NE(text->find("page 2"), std::string::npos);
    }
    for (const char* f : {".svg", ".dxf", ".pdf"})
        std::remove((base + f).c_str());
    // Both pages share one file of each kind, so no files numbered by page may appear.
    for (const char* f : {"-1.svg", "-1.dxf", "-2.svg", "-2.dxf"})
        EXPECT_FALSE(exists(base + f)) << f;
    std::remove(path.c_str());
}

TEST(CompanionNotice, OnlyThisTemplatesOwnEarlierCompanionsAreRemoved)
{
    // horn-1.PS and horn-2.PS beside horn.PS: their files are theirs, and
    // a 15 dB horn.PS written after a 25 dB one, without --svg and --dxf,
    // removes only what the 25 dB horn.PS wrote.
    const std::string horn = temp_path("horn.PS"), base = temp_path("horn");
    // The companions of horn-1.PS and horn-2.PS have names that could pass for numbered pages of
    // horn.PS, which makes them the files a careless removal would take.
    make_template(optimum_wr90_horn(15), temp_path("horn-1.PS"), both);
    make_template(optimum_wr90_horn(15), temp_path("horn-2.PS"), both);
    make_template(optimum_wr90_horn(25), horn, both);
    ASSERT_TRUE(exists(base + ".svg") && exists(base + ".dxf") && exists(base + "-1.svg"));
    // Kept to show later that the PDF was written anew and not just left in place.
    std::string earlier_pdf = read_file(base + ".pdf");
    Session s = make_template(optimum_wr90_horn(15), horn);
    EXPECT_EQ(s.errors, "");
    EXPECT_FALSE(exists(base + ".svg"));
    EXPECT_FALSE(exists(base + ".dxf"));
    EXPECT_NE(read_file(base + ".pdf"), earlier_pdf);
    for (const char* f : {"-1.svg", "-1.dxf", "-2.svg", "-2.dxf", "-1.pdf", "-2.pdf"})
        EXPECT_TRUE(exists(base + f)) << f;

    // What is not this template's own stays under its companions' names.
    struct Case {
        const char* what;
        // Puts the obstacle at the path it is given, which is always horn.dxf. The temporary
        // streams close at the end of their statement, so the content is on disk before the
        // template runs.
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a file from before the marker", [](const std::string& n) {
             std::ofstream(n) << svg_file_start << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
         }},
        {"another program's DXF", [](const std::string& n) { std::ofstream(n) << "999\nmade elsewhere\n0\nSECTION\n"; }},
        {"another template's", [&](const std::string& n) {
             std::ofstream(n) << "999\nQUELMIR template horn%2D1.PS\n" << dxf_file_start;
         }},
        {"made read-only", [&](const std::string& n) {
             // The marker is this template's own, so only the missing write permission sets this
             // file apart from one that is removed.
             std::ofstream(n) << "999\nQUELMIR template horn.PS\n" << dxf_file_start;
             ::chmod(n.c_str(), 0444);
         }},
        {"a folder", [](const std::string& n) { ::mkdir(n.c_str(), 0755); }},
        {"a link to this template's own", [&](const std::string& n) {
             std::ofstream(n + ".target") << "999\nQUELMIR template horn.PS\n" << dxf_file_start;
             // The link's text is relative and resolves in the link's own folder, where the target
             // was just written. A failed ASSERT here leaves only the lambda, not the test.
             ASSERT_EQ(::symlink("horn.dxf.target", n.c_str()), 0);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dxf = base + ".dxf";
        k.make(dxf);
        make_template(optimum_wr90_horn(15), horn);
        EXPECT_TRUE(exists(dxf));
        // remove_all also takes the folder case. For a link it removes the link alone, so the
        // target is deleted separately; in the other cases that second removal finds nothing and
        // its result is ignored.
        std::filesystem::remove_all(dxf);
        std::remove((dxf + ".target").c_str());
    }
    for (const char* t : {"horn", "horn-1", "horn-2"})
        for (const char* f : {".PS", ".pdf", ".svg", ".dxf"})
            std::remove((temp_path(t) + f).c_str());
}

TEST(CompanionNotice, ACompanionNameTooLongIsSaidOnce)
{
    // 252 letters and .PS make 255 bytes, the usual limit for one file name; with .pdf the
    // companion's name has 256.
    std::string longer = temp_path(std::string(252, 'x') + ".PS");
    // Creating the file first shows that the template's own name is accepted, so the error
    // expected below can only concern a companion.
    ASSERT_TRUE(std::ofstream(longer).is_open());
    Session s = make_template(optimum_wr90_horn(25), longer);
    EXPECT_EQ(s.errors, " ERROR - could not create " + companion_base(longer) + ".pdf: File name too long \n");
    EXPECT_NE(s.console.find(" The template is 244 x 558 mm, larger than a sheet of A4; no PDF of it was "
                             "written \n"),
              std::string::npos)
        << s.console;
    // With the cutters' files too, whose names are longer still: one line.
    s = make_template(optimum_wr90_horn(25), longer, both);
    // Compared whole: the error must appear once, and for the PDF, although the cutters' files
    // were asked for as well.
    EXPECT_EQ(s.errors, " ERROR - could not create " + companion_base(longer) + ".pdf: File name too long \n");
    EXPECT_EQ(s.console.find("for a cutter"), std::string::npos) << s.console;
    std::remove(longer.c_str());
}

TEST(CompanionNotice, ACompanionNeverReplacesItsTemplate)
{
    // The base of own.pdf is own, so the PDF's name would be the template's own path.
    std::string path = temp_path("own.pdf");
    Session s = make_template(optimum_wr90_horn(15), path);
    EXPECT_EQ(s.errors, " ERROR - " + path + " would replace the template: it is not written \n");
    EXPECT_NE(s.console.find(" The template's 2 pages fit a sheet of A4 each; no PDF of it was written \n"), std::string::npos);
    // The refusal must leave the template complete, not only present.
    EXPECT_EQ(read_file(path), written(optimum_wr90_horn(15), "My template").text);
    std::remove(path.c_str());
}

TEST(CompanionNotice, NoCompanionsWithoutTheTemplate)
{
    Session lost = make_template(sample_dish(600, 250), "no-such-folder/dish600.PS");
    EXPECT_EQ(lost.errors, "Cannot open output file for output");
    EXPECT_EQ(lost.console.find("The template"), std::string::npos);
}

TEST(CompanionNotice, AHugeSizeInTheGeneralFormat)
{
    // A cone of 1e300 mm: no 300 digits, and no sheets.
    Conical_horn h = worked_cone();
    // Half the aperture over the length is 0.5, which agrees with the flare angle. The slant is
    // 0.5e300 / sin(atan 0.5) = 1.118e300 and the sector spans 360 x 0.4472 = 161 degrees from 90,
    // so the width is 1.12e300 and the height 1.118e300 x (1 + 0.9455) = 2.18e300.
    h.con_aperture_dia = 1e300;
    h.axial_length = 1e300;
    h.flare_angle = std::atan(0.5);
    Session s = make_template(h, temp_path("huge.PS"));
    EXPECT_NE(s.console.find(" The template is 1.12e+300 x 2.18e+300 mm, "), std::string::npos) << s.console;
    EXPECT_NE(s.console.find(", too large to cut into sheets: print it whole \n"), std::string::npos);
    EXPECT_FALSE(exists(temp_path("huge.pdf")));
    std::remove(temp_path("huge.PS").c_str());
}

TEST(CompanionNotice, APageWithoutAFiniteSizeGetsNoNumbersAndNoPdf)
{
    TemplateFile t;
    t.name = temp_path("nan.PS");
    t.file.open(t.name);
    Dialogue d("");
    // Calls the shared writer directly, with no questions asked: the callback writes the
    // PostScript text and returns the drawing from which the companions are made.
    write_template_files(t, CompanionOptions{}, [](std::ostream& os) {
        os << "%! PostScript \n";
        Drawing drawing;
        DrawnPath path;
        PathPiece lost;
        // A single coordinate that is not a number is enough to leave the page without a usable
        // size.
        lost.to = Point(NAN, 0);
        path.pieces.push_back(lost);
        drawing.pages.emplace_back();
        drawing.pages[0].paths.push_back(path);
        return drawing;
    });
    // The whole console is compared, so no nan or other figure can slip into the notice.
    EXPECT_EQ(d.out.str(), " The template has no size that a sheet can hold: no PDF of it is written \n");
    EXPECT_FALSE(exists(temp_path("nan.pdf")));
    std::remove(t.name.c_str());
}
