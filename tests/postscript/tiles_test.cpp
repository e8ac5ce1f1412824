// Tiling a template: the ink each writer records, the plan of sheets, the
// tiles file's structure and name, and the notice, through the templates'
// own dialogue. Expected extents are hand calculations: a 1-point line
// reaches 10 half points (1.7639 mm) past its path, a label from 0.1 em
// before its first advance to 0.1 em past its last, 0.3 em below and
// 0.8 em above its baseline, an em of 14 points being 4.9389 mm.
#include "postscript/tiles.h"

#include "postscript/sample_templates.h"
#include "shell/dialogue.h"
#include "shell/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr double reach = 5 / 2.834646;  // 5 points in the file's mm
constexpr double em = 14 / 2.834646;
const double deg = std::acos(-1.0) / 180;

void expect_extent(const Extent& e, double left, double bottom, double right, double top, double tol = 1e-4)
{
    EXPECT_FALSE(e.empty);
    EXPECT_NEAR(e.left, left, tol);
    EXPECT_NEAR(e.bottom, bottom, tol);
    EXPECT_NEAR(e.right, right, tol);
    EXPECT_NEAR(e.top, top, tol);
}

std::string tiles_text(const Written& w)
{
    std::ostringstream os;
    write_tiles(os, w.text, w.drawn, plan_sheets(w.extents));
    return os.str();
}

}  // namespace

TEST(TilesName, DashTilesBeforeTheExtensionOfTheFilesOwnName)
{
    struct Case {
        const char* typed;
        const char* tiles;
    } cases[] = {
        {"h20.PS", "h20-tiles.PS"},
        {"cone", "cone-tiles"},
        {"v1.2/cone", "v1.2/cone-tiles"},
        {"v1.2/cone.ps", "v1.2/cone-tiles.ps"},
        {"dish.600.PS", "dish.600-tiles.PS"},
        {".PS", ".PS-tiles"},
        {"out/.horn", "out/.horn-tiles"},
        {"horn.", "horn-tiles."},
        {"/tmp/x/h", "/tmp/x/h-tiles"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(tiles_name(k.typed), k.tiles) << k.typed;
}

TEST(TemplateInk, EachWriterRecordsWhatItsPagesDraw)
{
    // The 600 mm dish: the box from the vertex at (50, 260) to the rim
    // 254.883 points across and 850 down, and its label at (25, 235),
    // 21425 thousandths of an em wide.
    Written dish = written(sample_dish(600, 250));
    ASSERT_EQ(dish.drawn.pages.size(), 1u);
    expect_extent(dish.extents[0], 25 - 0.1 * em, 260 - 850 / 2.834646 - reach,
                  50 + 254.883 / 2.834646 + reach, 260 + reach);
    EXPECT_EQ(dish.drawn.title, "Template for 600mm dish with f/d = 0.416667 ");

    // The worked cone: apex at (219.1, 140), outer arc of 194.1 mm from 90
    // to 182.8 degrees, so its left edge at 180; the label at
    // (-194.1, 214.1) from the apex, 22506 thousandths wide, stands above it.
    Written cone = written(worked_cone());
    ASSERT_EQ(cone.drawn.pages.size(), 1u);
    expect_extent(cone.extents[0], 219.1 - 194.1 - reach, 140 + 194.1 * std::sin(182.8 * deg) - reach,
                  219.1 + reach, 354.1 + 0.8 * em);
    EXPECT_EQ(cone.drawn.title, "Template for 19 dBi conical horn for 10000 MHz");

    // The 20 dB horn's two pages, translated by (69.99, 93.5): the E side
    // from x -44.99 to 55.15 and up to 160.5, its label at (-34.99, 172.5)
    // 20172 thousandths wide; the H side from -56.16 to 79.02, up to 156.9.
    Written h20 = written(optimum_wr90_horn(20));
    ASSERT_EQ(h20.drawn.pages.size(), 2u);
    expect_extent(h20.extents[0], 69.99 - 44.99 - reach, 93.5 - reach, 69.99 - 34.99 + 20.172 * em + 0.1 * em,
                  93.5 + 172.5 + 0.8 * em);
    expect_extent(h20.extents[1], 69.99 - 56.16 - reach, 93.5 - reach, 69.99 + 79.02 + reach,
                  93.5 + 168.9 + 0.8 * em);
    EXPECT_EQ(h20.drawn.title, "Template for 20.02 dBi horn for 10368 MHz");
}

TEST(TemplateInk, WorkedExamplesThatFitAndThoseThatDoNot)
{
    auto fits = [](const Written& w) {
        for (const Extent& e : w.extents)
            if (!fits_sheet(e))
                return false;
        return true;
    };
    EXPECT_TRUE(fits(written(optimum_wr90_horn(15))));
    EXPECT_TRUE(fits(written(optimum_wr90_horn(20))));
    EXPECT_TRUE(fits(written(sample_dish(300, 120))));
    EXPECT_FALSE(fits(written(optimum_wr90_horn(22))));
    EXPECT_FALSE(fits(written(sample_dish(600, 250))));
    EXPECT_FALSE(fits(written(worked_cone())));
}

namespace {

Extent extent(double left, double bottom, double right, double top)
{
    Extent e;
    e.add(left, bottom);
    e.add(right, top);
    return e;
}

// Every point of the extent lies in a window, the windows of neighbours
// overlap by 10 mm, and one row or column fewer would not cover it.
void expect_cover(const std::vector<Sheet>& sheets, const Extent& e)
{
    ASSERT_FALSE(sheets.empty());
    const Sheet& first = sheets.front();
    const Sheet& last = sheets.back();
    EXPECT_LE(first.left, e.left);
    EXPECT_GE(last.left + sheet_window_width, e.right);
    EXPECT_LE(last.bottom, e.bottom);
    EXPECT_GE(first.bottom + sheet_window_height, e.top);
    EXPECT_EQ(sheets.size(), static_cast<std::size_t>(first.rows * first.columns));
    for (std::size_t i = 1; i < sheets.size(); ++i) {
        const Sheet& a = sheets[i - 1];
        const Sheet& b = sheets[i];
        if (b.row == a.row)
            EXPECT_NEAR(a.left + sheet_window_width - b.left, 10, 1e-9);
        else
            EXPECT_NEAR(b.bottom + sheet_window_height - (a.bottom), 10, 1e-9);
    }
    if (first.columns > 1) {
        EXPECT_GT(e.right - e.left, (first.columns - 1) * sheet_window_width - (first.columns - 2) * 10.0 - 0.2);
    }
    if (first.rows > 1) {
        EXPECT_GT(e.top - e.bottom, (first.rows - 1) * sheet_window_height - (first.rows - 2) * 10.0 - 0.2);
    }
}

}  // namespace

TEST(PlanSheets, WindowsCoverEachPageWithTenMillimetresOfOverlap)
{
    // Inside one window where it stands: the sheet shows the page as it is.
    std::vector<Sheet> one = plan_sheets({extent(20, 40, 200, 270)});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].left, 6);
    EXPECT_EQ(one[0].bottom, 32);

    // The 600 mm dish: one column where it stands, two rows centred on
    // its 303.39 mm: (2 x 241.4 - 10 - 303.39) / 2 below its foot.
    Extent dish = written(sample_dish(600, 250)).extents[0];
    std::vector<Sheet> two = plan_sheets({dish});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].row, 1);
    EXPECT_EQ(two[1].row, 2);
    EXPECT_EQ(two[1].rows, 2);
    EXPECT_EQ(two[1].left, 6);
    EXPECT_NEAR(two[1].bottom, -126.3, 1e-9);
    EXPECT_NEAR(two[0].bottom, -126.3 + 231.4, 1e-9);
    expect_cover(two, dish);

    // The cone fits one window in size but stands off the sheet: moved.
    std::vector<Sheet> moved = plan_sheets({extent(23.2, 128.8, 220.9, 358.1)});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NEAR(moved[0].left, 23.2 - (198 - 197.7) / 2, 0.051);

    for (const Extent& e : {extent(-300, -500, 900, 20), extent(0, 0, 198, 241.4), extent(0, 0, 386.01, 472.9),
                            extent(-1e3, 0, 1e3, 1)}) {
        std::vector<Sheet> s = plan_sheets({e});
        SCOPED_TRACE(e.right);
        expect_cover(s, e);
    }

    // Pages follow each other, rows from the top, each row from the left.
    std::vector<Sheet> pages = plan_sheets({extent(10, 10, 20, 20), extent(0, 0, 300, 300)});
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[0].page, 1);
    EXPECT_EQ(pages[1].page, 2);
    EXPECT_EQ(pages[2].column, 2);
    EXPECT_EQ(pages[2].row, 1);
    EXPECT_EQ(pages[3].row, 2);
}

TEST(PlanSheets, NoSheetsForTooManyOrAnExtentWithoutAValue)
{
    // n windows cover n x 198 - (n - 1) x 10 mm across, n x 241.4 - (n - 1) x 10 up.
    EXPECT_EQ(plan_sheets({extent(0, 0, 188 * 100.0, 231.4 * 50)}).size(), 5000u);  // 100 x 50
    EXPECT_TRUE(plan_sheets({extent(0, 0, 188 * 100.0, 231.4 * 51)}).empty());      // 100 x 51
    EXPECT_TRUE(plan_sheets({extent(0, 0, 1e300, 1)}).empty());
    EXPECT_TRUE(plan_sheets({extent(0, 0, HUGE_VAL, 1)}).empty());
    EXPECT_TRUE(plan_sheets({extent(0, 0, NAN, 1)}).empty());
    Extent lost = extent(0, 0, NAN, 1);
    lost.add(5, 5);  // a point without a value is not passed over later
    EXPECT_TRUE(std::isnan(lost.right));
}

TEST(TilesFile, ConformingPagesThatEachNameTheirRectangle)
{
    Written w = written(optimum_wr90_horn(25));
    std::vector<Sheet> sheets = plan_sheets(w.extents);
    ASSERT_EQ(sheets.size(), 9u);
    std::vector<std::string> lines = lines_of(tiles_text(w));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "%!PS-Adobe-3.0");
    EXPECT_EQ(lines.back(), "%%EOF");
    std::size_t pages = 0, scale_lines = 0, end_prolog = 0, media = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        scale_lines += l == "1.0 1.0 scale ";
        media += l.find("setpagedevice") != std::string::npos || l.find("PageSize") != std::string::npos;
        if (l == "%%EndProlog")
            end_prolog = i;
        if (l.rfind("%%Page:", 0) != 0)
            continue;
        const Sheet& s = sheets.at(pages++);
        EXPECT_EQ(l, "%%Page: " + std::to_string(pages) + " " + std::to_string(pages));
        std::ostringstream shows;
        shows << "% Sheet shows x " << s.left << " to " << s.left + 198 << " mm, y " << s.bottom << " to "
              << s.bottom + 241.4 << " mm of page " << s.page;
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(lines[i + 1], shows.str());
        EXPECT_GT(i, end_prolog);
    }
    EXPECT_EQ(pages, 9u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "%%Pages: 9"), lines.end());
    EXPECT_EQ(scale_lines, 1u);  // one printer correction for every sheet
    EXPECT_EQ(media, 0u);        // no page size forced
    // The first sheet of page 2, in the form a script reads.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "% Sheet shows x -110.3 to 87.7 mm, y 99.5 to 340.9 mm of page 2"),
              lines.end());
}

TEST(TilesFile, EachPageIsTheTemplatesOwnDrawingCodeOnce)
{
    // Every line of the template that draws, page by page, stands in that
    // page's procedure in its order; the procedure is defined once and
    // shown on every sheet of the page.
    Written w = written(optimum_wr90_horn(25));
    std::string tiles = tiles_text(w);
    std::vector<std::string> drawing;
    int page = 1;
    auto check_page = [&]() {
        std::string name = "/TemplatePage" + std::to_string(page) + " {\n";
        std::size_t at = tiles.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_EQ(tiles.find(name, at + 1), std::string::npos);
        std::string body = tiles.substr(at, tiles.find("\n} def\n", at) - at);
        std::size_t from = 0;
        for (const std::string& line : drawing) {
            from = body.find("\n" + line + "\n", from);
            ASSERT_NE(from, std::string::npos) << "page " << page << ": " << line;
        }
        EXPECT_EQ(occurrences(tiles, "\nTemplatePage" + std::to_string(page) + "\n"), page == 1 ? 3 : 6);
    };
    for (const std::string& line : lines_of(w.text)) {
        if (line == "showpage") {
            check_page();
            drawing.clear();
            ++page;
        } else if (!line.empty() && line[0] != '%' && line != "1.0 1.0 scale " && line.find_first_not_of(' ') != std::string::npos) {
            drawing.push_back(line);
        }
    }
    EXPECT_EQ(page, 3);
}

TEST(TilesFile, LabelsNameThePlaceTheTitleAndTheJoins)
{
    Written w = written(sample_dish(600, 250), "(a) \\ b");
    std::string tiles = tiles_text(w);
    EXPECT_NE(tiles.find("(page 1, row 1 of 2, column 1 of 1  \\(sheet 1 of 2\\)) show"), std::string::npos);
    EXPECT_NE(tiles.find("(page 1, row 2 of 2, column 1 of 1  \\(sheet 2 of 2\\)) show"), std::string::npos);
    EXPECT_EQ(occurrences(tiles, "(Template for 600mm dish with f/d = 0.416667) show"), 2);
    EXPECT_NE(tiles.find("(joins row 2 column 1 below) show"), std::string::npos);
    EXPECT_NE(tiles.find("(joins row 1 column 1 above) show"), std::string::npos);
    EXPECT_NE(tiles.find("%%Title: Template for 600mm dish with f/d = 0.416667\n"), std::string::npos);
    // The description is a comment of the template; no sheet shows it.
    EXPECT_EQ(tiles.find("(a)"), std::string::npos);

    std::string h25 = tiles_text(written(optimum_wr90_horn(25)));
    EXPECT_NE(h25.find("(joins row 1 column 2 above, row 3 column 2 below, row 2 column 1 on the left) show"),
              std::string::npos);
}

namespace {

std::string temp_path(const std::string& name) { return testing::TempDir() + name; }

struct Session {
    std::string console;
    std::string errors;
};

template <class T>
Session make_template(T t, const std::string& path)
{
    Dialogue d("\nMy template\n" + path + "\n");
    t.PS_template();
    return {d.out.str(), d.err.str()};
}

}  // namespace

TEST(TilesNotice, OneLineAfterTheTemplateAndTheTilesBesideIt)
{
    std::string path = temp_path("dish600.PS");
    std::string tiles = temp_path("dish600-tiles.PS");
    std::remove(tiles.c_str());
    Session s = make_template(sample_dish(600, 250), path);
    EXPECT_EQ(s.console, " Dish description line: File name for dish template (should be .PS ): "
                         " The template is 117 x 303 mm, larger than a sheet of A4 or Letter: "
                             + tiles + " holds it on 2 sheets to join at the marks \n");
    EXPECT_EQ(s.errors, "");
    Written w = written(sample_dish(600, 250), "My template");
    EXPECT_EQ(read_file(path), w.text);
    EXPECT_EQ(read_file(tiles), tiles_text(w));

    InchUnits inches;
    s = make_template(sample_dish(600, 250), path);
    // 117.17 and 303.39 mm.
    EXPECT_NE(s.console.find(" The template is 4.6 x 11.9 inches, larger than a sheet of A4 or Letter: "),
              std::string::npos)
        << s.console;
    std::remove(path.c_str());
    std::remove(tiles.c_str());
}

TEST(TilesNotice, ATemplateThatFitsItsSizeButStandsOffTheSheet)
{
    std::string path = temp_path("cone");
    std::string tiles = temp_path("cone-tiles");
    std::remove(tiles.c_str());
    Session s = make_template(worked_cone(), path);
    EXPECT_NE(s.console.find("Rotation angle = 92.8 degrees \n The template is 198 x 229 mm and runs off a sheet of A4 "
                             "or Letter: "
                             + tiles + " holds it on 1 sheet \n"),
              std::string::npos)
        << s.console;
    EXPECT_EQ(s.console.substr(s.console.size() - 2), " \n");
    EXPECT_TRUE(std::ifstream(tiles).is_open());
    std::remove(path.c_str());
    std::remove(tiles.c_str());
}

TEST(TilesNotice, InAFolderWithADottedName)
{
    std::string folder = temp_path("v1.2");
    ::mkdir(folder.c_str(), 0755);
    Session s = make_template(worked_cone(), folder + "/cone");
    EXPECT_NE(s.console.find(folder + "/cone-tiles holds it"), std::string::npos) << s.console;
    EXPECT_TRUE(std::ifstream(folder + "/cone-tiles").is_open());
    EXPECT_FALSE(std::ifstream(folder + "/cone-tiles.2").is_open());
    std::remove((folder + "/cone").c_str());
    std::remove((folder + "/cone-tiles").c_str());
    ::rmdir(folder.c_str());
}

TEST(TilesNotice, NoTilesWithoutTheTemplateAndAnUnwritableTilesFileLosesNothingElse)
{
    // A folder that does not exist: one message, for the template.
    Session lost = make_template(sample_dish(600, 250), "no-such-folder/dish600.PS");
    EXPECT_EQ(lost.errors, "Cannot open output file for output");
    EXPECT_EQ(lost.console.find("The template is"), std::string::npos);

    // A folder standing where the tiles file would go.
    std::string path = temp_path("blocked.PS");
    std::string tiles = temp_path("blocked-tiles.PS");
    std::remove(tiles.c_str());
    ASSERT_EQ(::mkdir(tiles.c_str(), 0755), 0);
    Session s = make_template(sample_dish(600, 250), path);
    EXPECT_EQ(s.errors, "Cannot open output file for output");
    EXPECT_EQ(s.console, " Dish description line: File name for dish template (should be .PS ): ");
    EXPECT_EQ(read_file(path), written(sample_dish(600, 250), "My template").text);
    ::rmdir(tiles.c_str());
    std::remove(path.c_str());
}

TEST(TilesNotice, TemplatesThatFitWriteNoTilesAndNoNotice)
{
    struct Case {
        const char* name;
        std::function<Session(const std::string&)> make;
        std::string text;
        const char* console;
    } cases[] = {
        {"h15.PS", [](const std::string& p) { return make_template(optimum_wr90_horn(15), p); },
         written(optimum_wr90_horn(15), "My template").text,
         " Horn description line: File name for horn template (should be .PS ): "},
        {"h20.PS", [](const std::string& p) { return make_template(optimum_wr90_horn(20), p); },
         written(optimum_wr90_horn(20), "My template").text,
         " Horn description line: File name for horn template (should be .PS ): "},
        {"d300.PS", [](const std::string& p) { return make_template(sample_dish(300, 120), p); },
         written(sample_dish(300, 120), "My template").text,
         " Dish description line: File name for dish template (should be .PS ): "},
    };
    for (const Case& k : cases) {
        std::string path = temp_path(k.name);
        std::string tiles = tiles_name(path);
        std::remove(tiles.c_str());
        Session s = k.make(path);
        EXPECT_EQ(s.console, k.console) << k.name;
        EXPECT_EQ(s.errors, "");
        EXPECT_EQ(read_file(path), k.text) << k.name;
        EXPECT_FALSE(std::ifstream(tiles).is_open()) << k.name;
        std::remove(path.c_str());
    }
}
