// The template's PDF as Ghostscript and poppler print it. The template's
// pages are rendered on a canvas large enough for all of their drawing,
// every sheet of the PDF on Letter, at 72 dpi (a pixel a point); each
// sheet is put back at the offset its "% Sheet shows" comment gives, and
// must reproduce every inked pixel of the drawing, and only those (apart
// from the joining marks), at the same scale; a sheet that prints must
// carry some of the drawing. The writers' extents must hold all that a
// page marks.
#include "support/ghostscript.h"
#include "support/sample_templates.h"
#include "print/sheets.h"
#include "print/pdf.h"
#include "conical/dual_mode.h"
#include "companions/companions.h"
#include "support/program_run.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double pt_per_mm = 2.834646;  // the files' own /mm
constexpr int sheet_px_width = 612;     // Letter, 215.9 mm
constexpr int sheet_px_height = 792;    // 279.4 mm

std::string save(const std::string& text, const std::string& name)
{
    std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string pdf_of(const Written& w, Paper paper = Paper::letter)
{
    std::vector<Sheet> sheets = plan_sheets(w.extents);
    number_inked(sheets, w.drawn);
    std::ostringstream os;
    write_sheets_pdf(os, w.drawn, w.extents, sheets, paper);
    return os.str();
}

// The rectangle of the template page that each sheet says it shows.
struct Shown {
    double left, right, bottom, top;
    int page;
};

std::vector<Shown> sheets_shown(const std::string& tiles)
{
    std::vector<Shown> shown;
    std::regex comment(R"(\n% Sheet shows x (\S+) to (\S+) mm, y (\S+) to (\S+) mm of page (\d+)\n)");
    for (std::sregex_iterator m(tiles.begin(), tiles.end(), comment), end; m != end; ++m)
        shown.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]),
                         std::stoi((*m)[5])});
    return shown;
}

bool ink_near(const Raster& r, int column, int row)
{
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (r.ink(column + dc, row + dr))
                return true;
    return false;
}

// Where the template's pages are drawn: their joint extent and a 5 mm
// margin, in whole points.
struct Canvas {
    int width = 0, height = 0;
    double shift_x = 0, shift_y = 0;  // points added to page coordinates
};

Canvas canvas_for(const std::vector<Extent>& pages)
{
    Extent all;
    for (const Extent& e : pages)
        all.add(e);
    Canvas c;
    c.shift_x = std::round(-(all.left - 5) * pt_per_mm);
    c.shift_y = std::round(-(all.bottom - 5) * pt_per_mm);
    c.width = static_cast<int>(std::ceil((all.width() + 10) * pt_per_mm));
    c.height = static_cast<int>(std::ceil((all.height() + 10) * pt_per_mm));
    return c;
}

struct Coverage {
    long drawn = 0;     // inked pixels of the template's pages
    long missing = 0;   // of those, not inked on any sheet that shows them
    long shown = 0;     // inked pixels inside the sheets' windows
    long extra = 0;     // of those, not inked in the template
};

bool whole(const Shown& s) { return s.top - s.bottom > sheet_window_height + 1; }

// Page point (points) of a sheet pixel, and back.
struct Placement {
    double dx, dy;  // page = sheet + (dx, dy), points
};

Placement placement(const Shown& s)
{
    return {(s.left - printable_left) * pt_per_mm,
            (s.bottom - (whole(s) ? printable_bottom : sheet_window_bottom)) * pt_per_mm};
}

// Near the cut lines, the dashed lines or the half-diamonds of a sheet
// (sheet points): ink of the joining marks, not of the drawing.
bool near_marks(double x, double y)
{
    const double lay_x = (printable_right - sheet_overlap) * pt_per_mm;
    const double lay_y = (sheet_window_bottom + sheet_overlap) * pt_per_mm;
    const double reach = 4 * pt_per_mm;
    return std::abs(x - lay_x) < reach || std::abs(y - lay_y) < reach || x < printable_left * pt_per_mm + reach
        || y > printable_top * pt_per_mm - reach;
}

// The corner of a sheet that fits a whole page where its scale bars go
// when the drawing leaves it free.
bool near_bars(double x, double y) { return x < 140 * pt_per_mm && y < 32 * pt_per_mm; }

bool inside(const Shown& s, double x_pt, double y_pt, double margin_mm)
{
    // A whole sheet clips nothing of its page.
    if (whole(s))
        margin_mm = -1;
    double x = x_pt / pt_per_mm, y = y_pt / pt_per_mm;
    return x > s.left + margin_mm && x < s.right - margin_mm && y > s.bottom + margin_mm && y < s.top - margin_mm;
}

Coverage compare(const std::vector<Raster>& pages, const Canvas& c, const std::vector<Raster>& sheets,
                 const std::vector<Shown>& shown)
{
    Coverage k;
    const double margin = 1.0;  // mm inside a window: its edge may cut a line's pixels
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Raster& page = pages[p];
        for (int row = 0; row < page.height; ++row)
            for (int col = 0; col < page.width; ++col) {
                if (!page.ink(col, row))
                    continue;
                ++k.drawn;
                double x = col + 0.5 - c.shift_x, y = page.height - row - 0.5 - c.shift_y;
                bool found = false;
                for (std::size_t s = 0; s < shown.size() && !found; ++s) {
                    if (shown[s].page != static_cast<int>(p) + 1 || !inside(shown[s], x, y, margin))
                        continue;
                    Placement at = placement(shown[s]);
                    int u = static_cast<int>(std::floor(x - at.dx));
                    int v = static_cast<int>(std::floor(sheet_px_height - (y - at.dy)));
                    found = ink_near(sheets[s], u, v);
                }
                k.missing += !found;
            }
    }
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        Placement at = placement(shown[s]);
        const Raster& page = pages.at(shown[s].page - 1);
        for (int v = 0; v < sheets[s].height; ++v)
            for (int u = 0; u < sheets[s].width; ++u) {
                double x = u + 0.5 + at.dx, y = sheet_px_height - v - 0.5 + at.dy;
                if (!sheets[s].ink(u, v) || !inside(shown[s], x, y, margin)
                    || (!whole(shown[s]) && near_marks(u + 0.5, sheet_px_height - v - 0.5))
                    || (whole(shown[s]) && near_bars(u + 0.5, sheet_px_height - v - 0.5)))
                    continue;
                ++k.shown;
                int col = static_cast<int>(std::floor(x + c.shift_x));
                int row = static_cast<int>(std::floor(page.height - (y + c.shift_y)));
                k.extra += !ink_near(page, col, row);
            }
    }
    return k;
}

// The pages first to last of a PDF (from 1), rendered by Ghostscript or
// by poppler's pdftoppm on a canvas of width x height pixels at its lower
// left corner.
std::vector<Raster> render_pdf(const std::string& tool, const std::string& path, double dpi, int first, int last,
                               int width, int height, double page_height_mm = 279.4)
{
    if (tool == "gs") {
        std::string copy = path + ".gs.pdf";
        std::ostringstream command;
        command << "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r" << dpi << " -g" << width << "x" << height
                << " -dFIXEDMEDIA -dFirstPage=" << first << " -dLastPage=" << last << " '-sOutputFile=" << copy
                << "-%03d.pgm' '" << path << "' 2>&1";
        CommandResult run = run_command(command.str());
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<Raster> pages;
        for (int n = 1; n <= last - first + 1; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "-%03d.pgm", n);
            pages.push_back(read_pgm(copy + name));
            std::remove((copy + name).c_str());
        }
        return pages;
    }
    std::string stem = path + ".poppler";
    std::ostringstream command;
    int top = static_cast<int>(std::lround(page_height_mm / 25.4 * dpi)) - height;
    command << "pdftoppm -gray -aa no -aaVector no -r " << dpi << " -f " << first << " -l " << last << " -x 0 -y " << top << " -W "
            << width << " -H " << height << " -forcenum '" << path << "' '" << stem << "' 2>&1";
    CommandResult run = run_command(command.str());
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<Raster> pages;
    for (int n = first; n <= last; ++n) {
        // pdftoppm pads the page number to the digits of the last page.
        std::string digits = std::to_string(n), width_of_last = std::to_string(last);
        while (digits.size() < width_of_last.size())
            digits = "0" + digits;
        std::string page = stem + "-" + digits + ".pgm";
        pages.push_back(read_pgm(page));
        std::remove(page.c_str());
    }
    return pages;
}

// Length in mm of the first run of ink along the page's row at height y
// (mm), from x = 6 mm on, at 720 dpi.
double bar_length(const std::string& tool, const std::string& path, int page, double y)
{
    const double dpi = 720;
    const int width = static_cast<int>(210 / 25.4 * dpi), height = static_cast<int>(35 / 25.4 * dpi);
    std::vector<Raster> r = render_pdf(tool, path, dpi, page, page, width, height);
    if (r.empty() || r[0].width == 0)
        return 0;
    int row = static_cast<int>(height - y / 25.4 * dpi);
    int col = static_cast<int>(6 / 25.4 * dpi);
    while (col < width && !r[0].ink(col, row))
        ++col;
    int start = col;
    while (col < width && r[0].ink(col, row))
        ++col;
    return (col - start) * 25.4 / dpi;
}

// Where a rendered page's scale bars stand: the height (mm above the
// page's foot) of the lowest row that a run of ink 100 mm long crosses,
// and of one 4 inches long; -1 where there is none.
struct BarRows {
    double mm100 = -1, inch4 = -1;
};

BarRows find_bars(const Raster& r, double dpi)
{
    BarRows b;
    const double px = 25.4 / dpi;
    for (int row = r.height - 1; row >= 0; --row)
        for (int col = 0; col < r.width;) {
            if (!r.ink(col, row)) {
                ++col;
                continue;
            }
            int start = col;
            while (col < r.width && r.ink(col, row))
                ++col;
            double length = (col - start) * px, y = (r.height - 1 - row) * px;
            if (std::abs(length - 100) < 0.4 && b.mm100 < 0)
                b.mm100 = y;
            if (std::abs(length - 101.6) < 0.4 && b.inch4 < 0)
                b.inch4 = y;
        }
    return b;
}

struct Large {
    const char* name;
    Written w;
    std::size_t sheets;  // printed
    bool map;
};

std::vector<Large> large_templates()
{
    return {{"25 dB horn", written(optimum_wr90_horn(25)), 9, true},
            {"600 mm dish", written(sample_dish(600, 250)), 2, true},
            {"worked cone", written(worked_cone()), 1, false}};
}

class Renderers : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { SKIP_WITHOUT_TOOL(GetParam()); }
};

}  // namespace

TEST_P(Renderers, SheetsPutBackTogetherReproduceTheWholeDrawing)
{
    for (const Large& t : large_templates()) {
        SCOPED_TRACE(t.name);
        std::string pdf = pdf_of(t.w);
        std::vector<Shown> shown = sheets_shown(pdf);
        ASSERT_EQ(shown.size(), t.sheets);

        Canvas canvas = canvas_for(t.w.extents);
        std::vector<Raster> pages;
        {
            SKIP_WITHOUT_GHOSTSCRIPT();
            pages = ghostscript_raster(save(t.w.text, std::string("sheets_template_") + GetParam() + ".PS"), 72, canvas.width, canvas.height, canvas.shift_x, canvas.shift_y);
        }
        int first = t.map ? 2 : 1;
        std::vector<Raster> sheets = render_pdf(GetParam(), save(pdf, std::string("sheets_") + GetParam() + ".pdf"), 72, first,
                                                first + static_cast<int>(t.sheets) - 1, sheet_px_width, sheet_px_height);
        ASSERT_EQ(pages.size(), t.w.drawn.pages.size());
        ASSERT_EQ(sheets.size(), t.sheets);

        Coverage k = compare(pages, canvas, sheets, shown);
        EXPECT_GT(k.drawn, 1000);
        // A glyph scaled from the page's millimetres may be hinted a
        // pixel away from the same glyph in the template: a pixel or two
        // of a label, never a line.
        EXPECT_LE(k.missing, 2) << "of " << k.drawn;
        EXPECT_LE(k.extra, 2) << "of " << k.shown;
        // Poppler inks only the pixels whose centre a stroke covers.
        EXPECT_GT(k.shown, k.drawn * 6 / 10);
        // No sheet is printed that carries none of the drawing.
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            Placement at = placement(shown[s]);
            long ink = 0;
            for (int v = 0; v < sheets[s].height; ++v)
                for (int u = 0; u < sheets[s].width; ++u)
                    ink += sheets[s].ink(u, v) && inside(shown[s], u + 0.5 + at.dx, sheet_px_height - v - 0.5 + at.dy, 1)
                           && !near_marks(u + 0.5, sheet_px_height - v - 0.5);
            EXPECT_GT(ink, 0) << "sheet " << s + 1;
        }
    }
}

TEST_P(Renderers, ScaleBarsMeasureOneHundredMillimetresAndFourInches)
{
    std::string path = save(pdf_of(written(sample_dish(600, 250))), std::string("sheets_bars_") + GetParam() + ".pdf");
    // Through the middle of each bar, 1 mm high from 20 and 25 mm up, on
    // the map and on a sheet. A renderer inks every pixel that a fill
    // touches: up to one pixel (0.035 mm) more at each end.
    const double two_pixels = 2 * 25.4 / 720;
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        EXPECT_NEAR(bar_length(GetParam(), path, page, 25.5), 100.0 + two_pixels / 2, two_pixels / 2 + 0.001);
        EXPECT_NEAR(bar_length(GetParam(), path, page, 20.5), 101.6 + two_pixels / 2, two_pixels / 2 + 0.001);
    }
    // A horn that fits one sheet has them too, where its drawing leaves room.
    std::string one = save(pdf_of(written(optimum_wr90_horn(15))), std::string("sheets_bars_one_") + GetParam() + ".pdf");
    const double dpi = 100;
    std::vector<Raster> page = render_pdf(GetParam(), one, dpi, 1, 1, static_cast<int>(215.9 / 25.4 * dpi),
                                          static_cast<int>(279.4 / 25.4 * dpi));
    ASSERT_EQ(page.size(), 1u);
    BarRows rows = find_bars(page[0], dpi);
    ASSERT_GT(rows.inch4, 0);
    ASSERT_LT(rows.mm100, 30);
    EXPECT_NEAR(bar_length(GetParam(), one, 1, rows.mm100 + 0.5), 100.0 + two_pixels / 2, two_pixels / 2 + 0.001);
    EXPECT_NEAR(bar_length(GetParam(), one, 1, rows.inch4 + 0.5), 101.6 + two_pixels / 2, two_pixels / 2 + 0.001);
}

INSTANTIATE_TEST_SUITE_P(Pdf, Renderers, testing::Values("gs", "pdftoppm"));

TEST_F(Ghostscript, EverySheetInksOnlyThePrintableArea)
{
    for (const Large& t : large_templates()) {
        SCOPED_TRACE(t.name);
        Render r = ghostscript_bbox(save(pdf_of(t.w, Paper::a4), "sheets_bbox.pdf"));
        EXPECT_TRUE(rendered_cleanly(r));
        ASSERT_EQ(r.boxes.size(), t.sheets + t.map);
        for (const Box& b : r.boxes) {
            EXPECT_GE(b.llx, printable_left * pt_per_mm - 0.05);
            EXPECT_GE(b.lly, printable_bottom * pt_per_mm - 0.05);
            EXPECT_LE(b.urx, printable_right * pt_per_mm + 0.05);
            EXPECT_LE(b.ury, printable_top * pt_per_mm + 0.05);
        }
    }
}

TEST(SheetsPdf, WellFormedTheSameBytesTwiceAndOnTheUsersPaper)
{
    Written w = written(optimum_wr90_horn(25));
    std::string a4 = pdf_of(w, Paper::a4), letter = pdf_of(w, Paper::letter);
    EXPECT_EQ(a4, pdf_of(w, Paper::a4));
    EXPECT_NE(a4.find("/MediaBox [0 0 595.2756 841.8898]"), std::string::npos);
    EXPECT_NE(letter.find("/MediaBox [0 0 612 792]"), std::string::npos);
    EXPECT_EQ(a4.find("/ID"), std::string::npos);
    EXPECT_EQ(a4.find("/CreationDate"), std::string::npos);
    if (!have_tool("qpdf")) {
        if (running_in_ci())
            FAIL() << "qpdf is required in CI and is not installed";
        GTEST_SKIP() << "qpdf is not installed";
    }
    for (const std::string* pdf : {&a4, &letter}) {
        CommandResult r = run_command("qpdf --check '" + save(*pdf, "sheets_check.pdf") + "' 2>&1");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("No syntax or stream encoding errors"), std::string::npos) << r.output;
    }
    // The map's words, as a text extractor reads them.
    if (use_tool("pdftotext")) {
        CommandResult t = run_command("pdftotext -f 1 -l 1 '" + save(a4, "sheets_text.pdf") + "' - 2>&1");
        for (const char* words : {"Assembly map", "print at 100 % (actual size)", "244 x 558 mm", "not printed", "100 mm", "4 inches"})
            EXPECT_NE(t.output.find(words), std::string::npos) << words << "\n" << t.output;
    }
}

// The paper that PAPERSIZE names, said in the notice; one it does not
// know is said once on standard error, and the PDF is A4.
TEST(SheetsPdf, ThePaperOfThePapersizeSetting)
{
    TempFolder temp("papersize");
    const char* before = std::getenv("PAPERSIZE");
    const std::string saved = before ? before : "";
    struct Case {
        const char* papersize;
        const char* media_box;
        const char* notice;
        const char* error;
    } cases[] = {
        {"letter", "/MediaBox [0 0 612 792]", "fit a sheet of Letter each: h15.pdf", ""},
        {"a4", "/MediaBox [0 0 595.2756 841.8898]", "fit a sheet of A4 each: h15.pdf", ""},
        {"Legal", "/MediaBox [0 0 612 1008]", "fit a sheet of Legal each: h15.pdf", ""},
        {"junk", "/MediaBox [0 0 595.2756 841.8898]", "fit a sheet of A4 each: h15.pdf",
         "quelmir: PAPERSIZE=junk is not A4, Letter or Legal: the PDF is A4\n"},
        {"a3", "/MediaBox [0 0 595.2756 841.8898]", "fit a sheet of A4 each: h15.pdf",
         "quelmir: PAPERSIZE=a3 is not A4, Letter or Legal: the PDF is A4\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.papersize);
        ::setenv("PAPERSIZE", k.papersize, 1);
        ProgramRun r = run_quelmir("", temp.path, "\nh\n10368\n22.86 10.16\n15\nn\ny\nWR-90\nh15.PS\nc\nq\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(read_file(temp.path + "/h15.pdf").find(k.media_box), std::string::npos);
        EXPECT_NE(r.out.find(k.notice), std::string::npos) << r.out;
        EXPECT_EQ(r.err, k.error);
    }
    // Said only where a PDF may be written.
    ::setenv("PAPERSIZE", "junk", 1);
    EXPECT_EQ(run_quelmir("--version", temp.path).err, "");
    if (before)
        ::setenv("PAPERSIZE", saved.c_str(), 1);
    else
        ::unsetenv("PAPERSIZE");
}

TEST_F(Ghostscript, EachWritersExtentHoldsAllThatItsPagesMark)
{
    struct Case {
        const char* name;
        Written w;
    } cases[] = {
        {"15 dB horn", written(optimum_wr90_horn(15))},
        {"20 dB horn", written(optimum_wr90_horn(20))},
        {"25 dB horn", written(optimum_wr90_horn(25))},
        {"300 mm dish", written(sample_dish(300, 120))},
        {"600 mm dish", written(sample_dish(600, 250))},
        {"worked cone", written(worked_cone())},
        {"60 degree cone", [] {
             Conical_horn h = worked_cone();
             h.flare_angle = std::acos(-1.0) / 3;
             return written(h);
         }()},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Canvas k = canvas_for(t.w.extents);
        Render r = ghostscript_bbox(save(t.w.text, "sheets_extent.PS"), k.width, k.height, k.shift_x, k.shift_y);
        ASSERT_TRUE(rendered_cleanly(r));
        ASSERT_EQ(r.boxes.size(), t.w.drawn.pages.size());
        for (std::size_t p = 0; p < r.boxes.size(); ++p) {
            const Extent& e = t.w.extents[p];
            const Box& b = r.boxes[p];
            // Inside, and no more than the reach of a stroke (1.76 mm) and
            // a label's margins beyond what Ghostscript marks.
            EXPECT_GE(b.llx, e.left * pt_per_mm);
            EXPECT_GE(b.lly, e.bottom * pt_per_mm);
            EXPECT_LE(b.urx, e.right * pt_per_mm);
            EXPECT_LE(b.ury, e.top * pt_per_mm);
            EXPECT_LT(b.llx, (e.left + 2.5) * pt_per_mm);
            EXPECT_LT(b.lly, (e.bottom + 2.5) * pt_per_mm);
            EXPECT_GT(b.urx, (e.right - 2.5) * pt_per_mm);
            EXPECT_GT(b.ury, (e.top - 2.5) * pt_per_mm);
        }
    }
}

TEST(SheetsPdf, APageThatFitsBesideOneThatDoesNot)
{
    // Two pages drawn by hand: a 100 mm square that fits, and a 300 mm
    // line that needs two sheets across.
    auto line = [](Point a, Point b) {
        DrawnPath p;
        PathPiece m, l;
        m.to = a;
        l.kind = PathPiece::line;
        l.to = b;
        p.pieces = {m, l};
        return p;
    };
    Drawing d;
    d.title = "two pages";
    d.pages.resize(2);
    for (auto [a, b] : {std::pair{Point(50, 50), Point(150, 50)}, {Point(150, 50), Point(150, 150)},
                        {Point(150, 150), Point(50, 150)}, {Point(50, 150), Point(50, 50)}})
        d.pages[0].paths.push_back(line(a, b));
    d.pages[1].paths.push_back(line(Point(0, 100), Point(300, 100)));
    std::vector<Extent> extents = page_extents(d);
    std::vector<Sheet> sheets = plan_sheets(extents);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(number_inked(sheets, d), 3);
    std::ostringstream os;
    write_sheets_pdf(os, d, extents, sheets, Paper::a4);
    std::string pdf = os.str();
    // The map, the page that fits where it stands, the two sheets.
    const std::regex page("/Type /Page ");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 4);
    // The map's words, its lines joined again.
    std::string map = pdf.substr(pdf.find("% Assembly map"));
    map = map.substr(0, map.find("endstream"));
    std::string words;
    const std::regex shown(R"(\((.*)\) Tj)");
    for (std::sregex_iterator m(map.begin(), map.end(), shown), end; m != end; ++m)
        words += (*m)[1].str() + " ";
    EXPECT_NE(words.find("Page 1 of the template fits one sheet: sheet 1."), std::string::npos) << words;
    EXPECT_NE(pdf.find("stream\n% Sheet shows x 6 to 204 mm, y 6 to 273.4 mm of page 1\n"), std::string::npos);
    EXPECT_NE(pdf.find("(page 2, row 1 of 1, column 2 of 2  \\(sheet 3 of 3\\))"), std::string::npos);
    EXPECT_NE(pdf.find("(joins sheet 2 on the left)"), std::string::npos);
}

// Once joined, a sheet shows its window less the strips cut off at its
// left and top and the strips its right and lower neighbours cover: ink
// that lies only under a neighbour does not make a sheet worth printing.
TEST(SheetsPdf, ASheetWhoseInkItsNeighbourCoversIsNotPrinted)
{
    // A grid of two rows and two columns: top left, top right, bottom
    // left, bottom right.
    const double across = sheet_window_width - sheet_overlap, up = sheet_window_height - sheet_overlap;
    struct Case {
        double x, y;            // a short line from here, page mm
        bool upright;           // up from x, y; else to the right
        bool printed[4];
    } cases[] = {
        {100, 120, true, {false, false, true, false}},
        {across + 7, 120, true, {false, false, false, true}},    // in the overlap, right of the right sheet's cut line
        {across - 1, 120, true, {false, false, true, false}},    // left of the overlap
        {across + 197, 120, true, {false, false, false, true}},  // the last column's right edge
        {50, up + 100, false, {true, false, false, false}},
        {50, up + 1, false, {false, false, true, false}},        // in the overlap, below the upper sheet's cut line
        {50, up - 1, false, {false, false, true, false}},        // below the overlap
        {50, 2, false, {false, false, true, false}},             // the last row's bottom edge
    };
    for (const Case& k : cases) {
        DrawnPath p;
        PathPiece m, l;
        m.to = Point(k.x, k.y);
        l.kind = PathPiece::line;
        l.to = k.upright ? Point(k.x, k.y + 10) : Point(k.x + 10, k.y);
        p.pieces = {m, l};
        Drawing d;
        d.pages.resize(1);
        d.pages[0].paths.push_back(p);
        std::vector<Sheet> sheets(4);
        for (int i = 0; i < 4; ++i) {
            sheets[i].row = i / 2 + 1;
            sheets[i].rows = 2;
            sheets[i].column = i % 2 + 1;
            sheets[i].columns = 2;
            sheets[i].left = (i % 2) * across;
            sheets[i].bottom = (i < 2) * up;
        }
        number_inked(sheets, d);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sheets[i].number != 0, k.printed[i]) << "sheet " << i + 1 << ", line at " << k.x << ", " << k.y;
    }
}

namespace {

// The dual-mode feed of the W example: 10368 MHz, 23 mm guide, 40.8 mm
// mouth, its straight section 53.3 mm long.
Conical_horn w2imu_feed()
{
    Conical_horn h;
    h.freq = 10368;
    h.wavelength = 299792458.0 / (10368 * 1000.0);
    h.circ_wg_diam = 23;
    h.con_aperture_dia = 40.8;
    h.flare_angle = 44.8 * degree * h.wavelength / 40.8;
    h.axial_length = cone_axial_length(23, 40.8, h.flare_angle);
    h.con_gain = conical_simple_gain(40.8, h.wavelength);
    dual_mode_phasing_section(40.8, h.wavelength, h.phasing_section_length);
    return h;
}

// A cone's drawing as its companions have it: the PostScript's, its notes
// and, for the dual-mode feed, the straight section's page.
Written with_parts(const Conical_horn& h)
{
    Written w = written(h);
    h.add_companion_parts(w.drawn, UnitSystem::millimetres);
    w.extents = page_extents(w.drawn);
    return w;
}

const char* const description = "Bench test (A) & B, \\ 3 cm";

std::string printed_pdf(Written w, Paper paper = Paper::a4)
{
    w.drawn.description = description;
    std::vector<Sheet> sheets = printed_sheets(w.drawn, w.extents);
    std::ostringstream os;
    write_sheets_pdf(os, w.drawn, w.extents, sheets, paper);
    return os.str();
}

int page_count(const std::string& pdf)
{
    const std::regex page("/Type /Page ");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// A page's words as a text extractor reads them, its lines joined by spaces.
std::string page_text(const std::string& path, int page)
{
    CommandResult t = run_command("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + path
                                  + "' - 2>&1");
    std::string text;
    for (char ch : t.output)
        if (!(ch == ' ' && !text.empty() && text.back() == ' '))
            text += (ch == '\n' || ch == '\f') ? ' ' : ch;
    return text;
}

struct Printed {
    const char* name;
    Written w;
    std::vector<const char*> notes;  // words of each template page's notes; "" for none
};

std::vector<Printed> printed_templates()
{
    std::vector<Printed> t = {
        {"15 dB horn", written(optimum_wr90_horn(15)), {""}},
        {"18 dB horn", written(optimum_wr90_horn(18)), {""}},
        {"20 dB horn", written(optimum_wr90_horn(20)), {"E-plane wall", "H-plane wall"}},
        {"25 dB horn", written(optimum_wr90_horn(25)), {"E-plane wall", "H-plane wall"}},
        {"worked cone", with_parts(worked_cone()), {"Cone from 20.0 mm to 100.0 mm inside diameter, 150.0 mm long"}},
        {"W2IMU feed", with_parts(w2imu_feed()), {"straight section 53.3 mm long, 40.8 mm inside diameter", "53.3 mm long, 40.8 mm inside"}},
    };
    for (double d : {460, 470, 480, 500, 520})
        t.push_back({"dish", written(sample_dish(d, 0.4 * d)), {""}});
    return t;
}

}  // namespace

// Every page, whether it holds a whole template page, a sheet of a grid or
// the map, carries both scale bars, "print at 100 %", the description and
// the notes of the template page it shows.
TEST_P(Renderers, EveryPageCarriesItsScaleBarsWordsDescriptionAndNotes)
{
    if (!have_tool("pdftotext")) {
        if (running_in_ci())
            FAIL() << "pdftotext is required in CI and is not installed";
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const double dpi = 100;
    for (const Printed& t : printed_templates()) {
        SCOPED_TRACE(t.name);
        std::string pdf = printed_pdf(t.w);
        EXPECT_NE(pdf.find("/ViewerPreferences << /PrintScaling /None >>"), std::string::npos);
        std::string path = save(pdf, std::string("printed_") + GetParam() + ".pdf");
        const int pages = page_count(pdf);
        std::vector<Shown> shown = sheets_shown(pdf);
        const bool map = pages > static_cast<int>(shown.size());
        std::vector<Raster> r = render_pdf(GetParam(), path, dpi, 1, pages, static_cast<int>(210 / 25.4 * dpi),
                                           static_cast<int>(297 / 25.4 * dpi), 297);
        ASSERT_EQ(static_cast<int>(r.size()), pages);
        for (int p = 1; p <= pages; ++p) {
            SCOPED_TRACE("PDF page " + std::to_string(p));
            BarRows bars = find_bars(r[p - 1], dpi);
            EXPECT_GT(bars.mm100, 0);
            EXPECT_NEAR(bars.mm100 - bars.inch4, 5, 0.3);
            std::string text = page_text(path, p);
            EXPECT_NE(text.find("Print at 100 % (actual size)"), std::string::npos) << text;
            EXPECT_NE(text.find(description), std::string::npos) << text;
            std::vector<std::string> notes;
            if (map && p == 1)
                notes.assign(t.notes.begin(), t.notes.end());
            else
                notes.push_back(t.notes.at(shown.at(p - 1 - map).page - 1));
            for (const std::string& note : notes)
                EXPECT_NE(text.find(note), std::string::npos) << note << "\n" << text;
        }
    }
}

TEST(SheetsPdf, EveryPdfAsksViewersNotToScaleIt)
{
    std::ostringstream plot;
    write_page_pdf(plot, written(optimum_wr90_horn(15)).drawn.pages[0], Paper::letter);
    EXPECT_NE(plot.str().find("<< /Type /Catalog /Pages 2 0 R /ViewerPreferences << /PrintScaling /None >> >>"),
              std::string::npos);
}

// The dual-mode feed's straight section is a page of the PDF of its own:
// the wrap, pi times the mouth's 40.8 mm, by the section's 53.3 mm, and
// its overlap, with both lengths said.
TEST(SheetsPdf, TheDualModeFeedsStraightSectionIsAPartOfItsOwn)
{
    Written w = with_parts(w2imu_feed());
    ASSERT_EQ(w.drawn.pages.size(), 2u);
    EXPECT_NEAR(w.extents[1].width(), std::acos(-1.0) * 40.8 + section_overlap, 40);
    Extent cut;
    for (const DrawnPath& p : w.drawn.pages[1].paths)
        if (p.ink == Ink::cut)
            for (const PathPiece& piece : p.pieces)
                cut.add(piece.to.xc, piece.to.yc);
    EXPECT_NEAR(cut.width(), std::acos(-1.0) * 40.8 + section_overlap, 0.01);
    EXPECT_NEAR(cut.height(), 53.3, 0.05);
    std::string pdf = printed_pdf(w);
    EXPECT_NE(pdf.find("(53.3 mm long, 40.8 mm inside diameter: wrap 128.2 mm + 7.0 mm overlap)"), std::string::npos);
    EXPECT_EQ(page_count(pdf), 2);
    // The PostScript is the cone's alone, as it always was.
    EXPECT_EQ(w.text, written(w2imu_feed()).text);
}

// A description longer than a sheet is cut with "...", and its
// parentheses and backslash escaped as every text is.
TEST(SheetsPdf, ALongDescriptionIsCutAndEscaped)
{
    Written w = written(optimum_wr90_horn(25));
    w.drawn.description = "Horn (B) \\ " + std::string(300, 'x');
    std::vector<Sheet> sheets = printed_sheets(w.drawn, w.extents);
    std::ostringstream os;
    write_sheets_pdf(os, w.drawn, w.extents, sheets, Paper::a4);
    const std::string pdf = os.str();
    const std::regex cut(R"(\(Horn \\\(B\\\) \\\\ x+\.\.\.\) Tj)");
    const int printed = static_cast<int>(std::count_if(sheets.begin(), sheets.end(), [](const Sheet& s) { return s.number > 0; }));
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), cut), std::sregex_iterator()), printed + 1);
    EXPECT_EQ(pdf.find(std::string(300, 'x')), std::string::npos);
}

// Sheets that carry ink apart from the rest of their grid are joined to it
// by the blank sheets on the shortest way, so that every printed sheet of
// a grid can be placed by its marks.
TEST(SheetsPdf, EveryPrintedSheetOfAGridJoinsAnother)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> inked;  // row, column of a 3 x 3 grid
        int printed;
    } cases[] = {
        {"corners", {{1, 1}, {3, 3}}, 5},
        {"joined already", {{1, 1}, {1, 2}}, 2},
        {"one", {{2, 2}}, 1},
        {"three apart", {{1, 1}, {1, 3}, {3, 2}}, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<Sheet> sheets;
        for (int r = 1; r <= 3; ++r)
            for (int col = 1; col <= 3; ++col) {
                Sheet s;
                s.row = r;
                s.rows = 3;
                s.column = col;
                s.columns = 3;
                s.number = std::count(k.inked.begin(), k.inked.end(), std::pair{r, col}) ? 1 : 0;
                sheets.push_back(s);
            }
        EXPECT_EQ(join_sheets_apart(sheets), k.printed);
        int n = 0;
        for (const Sheet& s : sheets) {
            if (!s.number)
                continue;
            EXPECT_EQ(s.number, ++n);
            bool joined = k.printed == 1;
            for (const Sheet& o : sheets)
                joined = joined || (o.number && std::abs(o.row - s.row) + std::abs(o.column - s.column) == 1);
            EXPECT_TRUE(joined) << s.row << " " << s.column;
        }
    }
}

// The 25 dB cone at 5760 MHz: its title stood on a sheet that joined no
// other.
TEST(SheetsPdf, TheTwentyFiveDecibelConeHasNoSheetThatJoinsNoOther)
{
    TempFolder temp("lone_sheet");
    ProgramRun r = run_quelmir("", temp.path, "\ng\n5760\n25 38\ny\nCone 25\ncone25.PS\nc\nq\n");
    EXPECT_EQ(r.status, 0);
    std::string pdf = read_file(temp.path + "/cone25.pdf");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdf.find("joins no other sheet"), std::string::npos);
    // 20 sheets of the cone's parts, and its 38 mm guide's launcher page.
    EXPECT_NE(r.out.find("cone25.pdf holds it on 21 sheets of A4 and a map"), std::string::npos) << r.out;
}
