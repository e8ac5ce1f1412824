// The pattern plot's file by its name: PostScript as it always was, PDF
// and SVG of the same page. The PDF and SVG are read back by qpdf, poppler
// and librsvg, and the drawing must stay inside the area that A4 and
// Letter share.
#include "print/plot_file.h"

#include "support/ghostscript.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(PlotFile, FormatByTheExtensionOfTheFilesOwnName)
{
    struct Case {
        const char* name;
        PlotFormat format;
    } cases[] = {{"p.ps", PlotFormat::postscript}, {"p.pdf", PlotFormat::pdf},   {"P.PDF", PlotFormat::pdf},
                 {"p.svg", PlotFormat::svg},       {"p.Svg", PlotFormat::svg},   {"p", PlotFormat::postscript},
                 {".pdf", PlotFormat::postscript}, {"a.pdf/p", PlotFormat::postscript}, {"p.eps", PlotFormat::postscript}};
    for (const Case& c : cases)
        EXPECT_EQ(plot_format(c.name), c.format) << c.name;
    const std::string ps = "%!PS\nnewpath 72 72 moveto 144 144 lineto stroke\nshowpage\n";
    EXPECT_EQ(plot_file("p.ps", ps, DrawnPage(), Paper::a4), ps);
}

TEST(PlotFile, ThePatternCommandWritesEachFormat)
{
    TempFolder temp("plot_formats");
    const std::string horn = "--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135.2 --mouth-e 100.1 "
                             "--length 150.4 --fd 0.45";
    for (const char* name : {"p.ps", "p.pdf", "p.svg"}) {
        ProgramRun r = run_quelmir("pattern " + horn + " -o " + name, temp.path);
        EXPECT_EQ(r.status, 0) << name << r.err;
    }
    std::ifstream ps(temp.path + "/p.ps"), pdf(temp.path + "/p.pdf"), svg(temp.path + "/p.svg");
    std::string head(8, ' ');
    ps.read(&head[0], 4);
    EXPECT_EQ(head.substr(0, 4), "%!PS");
    pdf.read(&head[0], 8);
    EXPECT_EQ(head, "%PDF-1.4");
    std::string svg_text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg_text.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg_text.find(">Feed pattern: pyramidal horn for 10368 MHz</text>"), std::string::npos);
    EXPECT_NE(svg_text.find(" transform=\"rotate(-90 "), std::string::npos);  // the level axis's label
    EXPECT_NE(svg_text.find(" clip-path=\"url(#clip1)\""), std::string::npos);   // the curves in their frame

    if (use_tool("qpdf")) {
        CommandResult q = run_command("qpdf --check '" + temp.path + "/p.pdf' 2>&1");
        EXPECT_EQ(q.status, 0) << q.output;
    }
    if (use_tool("gs")) {
        Render b = ghostscript_bbox(temp.path + "/p.pdf");
        ASSERT_TRUE(rendered_cleanly(b));
        const double pt = 72 / 25.4;
        EXPECT_GE(b.box().llx, 6 * pt - 0.1);
        EXPECT_GE(b.box().lly, 6 * pt - 0.1);
        EXPECT_LE(b.box().urx, 204 * pt + 0.1);
        EXPECT_LE(b.box().ury, 273.4 * pt + 0.1);
        // The same page as the PostScript plot, to a point, the turned
        // label of the level axis at its left edge too.
        Render p = ghostscript_bbox(temp.path + "/p.ps");
        ASSERT_TRUE(rendered_cleanly(p));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b.box().edges()[i], p.box().edges()[i], 1.5) << i;
    }
    if (use_tool("pdftoppm")) {
        CommandResult r = run_command("pdftoppm -r 20 -png '" + temp.path + "/p.pdf' '" + temp.path + "/poppler' 2>&1");
        EXPECT_EQ(r.status, 0) << r.output;
    }
    if (use_tool("rsvg-convert")) {
        CommandResult r = run_command("rsvg-convert -o '" + temp.path + "/p.png' '" + temp.path + "/p.svg' 2>&1");
        EXPECT_EQ(r.status, 0) << r.output;
    }
}
