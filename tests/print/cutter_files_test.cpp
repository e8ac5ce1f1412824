// The SVG and DXF for cutting machines, read back by real readers: librsvg
// must render the SVG at true size with its lines where the page has them,
// and ezdxf must read the DXF with the page's cut and fold lengths on
// their layers. The fixture is a small drawing built by hand: a 100 x 50 mm
// outline, a fold across it, the fold drawn again over a cut edge (as a
// template's first fold lies on its outline), a half circle and a label.
#include "print/cutter_files.h"

#include "support/ghostscript.h"
#include "support/sample_templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

const double half_turn = std::acos(-1.0);

DrawnPath path(Ink ink, std::vector<Point> points)
{
    DrawnPath p;
    p.ink = ink;
    if (ink == Ink::fold)
        p.dash = {3.5278, 3.5278};
    for (std::size_t i = 0; i < points.size(); ++i) {
        PathPiece piece;
        piece.kind = i == 0 ? PathPiece::move : PathPiece::line;
        piece.to = points[i];
        p.pieces.push_back(piece);
    }
    return p;
}

DrawnPage fixture()
{
    DrawnPage page;
    page.paths.push_back(path(Ink::cut, {{10, 20}, {110, 20}, {110, 70}, {10, 70}, {10, 20}}));
    page.paths.push_back(path(Ink::fold, {{60, 20}, {60, 70}}));
    page.paths.push_back(path(Ink::fold, {{110, 70}, {110, 20}}));  // on the cut edge
    page.paths.push_back(path(Ink::fold, {{60, 20}, {60, 70}}));    // twice
    DrawnPath arc;
    PathPiece a;
    a.kind = PathPiece::arc;
    a.centre = Point(60, 70);
    a.radius = 20;
    a.a1 = 180;  // clockwise over the top, as arcn draws it
    a.a2 = 0;
    a.counterclockwise = false;
    arc.pieces.push_back(a);
    page.paths.push_back(arc);
    DrawnText label;
    label.at = Point(20, 30);
    label.text = "Template (a) & <b>";
    label.font = "Helvetica-Bold";
    page.texts.push_back(label);
    return page;
}

Extent extent_of_fixture()
{
    Extent e;
    e.add(10, 20);
    e.add(110, 90);
    return e;
}

std::string save(const std::string& text, const std::string& name)
{
    std::string p = testing::TempDir() + name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

}  // namespace

TEST(CutterFiles, SvgInMillimetresWithEachLineOnceAndFoldsDashed)
{
    std::ostringstream os;
    write_svg(os, fixture(), extent_of_fixture());
    std::string svg = os.str();
    EXPECT_EQ(svg.rfind(svg_file_start, 0), 0u);
    // The extent to whole mm and 5 mm around it; y down the page.
    EXPECT_NE(svg.find("width=\"110mm\" height=\"80mm\" viewBox=\"5 -95 110 80\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<g id=\"fold\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.3528\" stroke-miterlimit=\"10\" "
                       "stroke-dasharray=\"3.5278 3.5278\">\n"
                       "<path d=\"M60 -20 L60 -70\"/>\n</g>"),
              std::string::npos)
        << svg;
    // The outline is one closed path, so that its corners are mitred.
    EXPECT_NE(svg.find("<path d=\"M10 -20 L110 -20 L110 -70 L10 -70 L10 -20 Z\"/>"), std::string::npos) << svg;
    // Half a circle in two quarter turns, counterclockwise on the page.
    EXPECT_NE(svg.find("<path d=\"M80 -70 A20 20 0 0 0 60 -90 A20 20 0 0 0 40 -70\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">Template (a) &amp; &lt;b&gt;</text>"), std::string::npos);

    // librsvg at 72 dpi: a point a pixel, the page 110 x 80 mm; Ghostscript
    // then finds the ink where the page has it.
    SKIP_WITHOUT_TOOL("rsvg-convert");
    SKIP_WITHOUT_GHOSTSCRIPT();
    std::string in = save(svg, "cutter.svg"), out = testing::TempDir() + "cutter_svg.pdf";
    CommandResult r = run_command("rsvg-convert -f pdf -o '" + out + "' '" + in + "' 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream pdf(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    const double pt = 72 / 25.4;
    std::size_t media = bytes.find("/MediaBox");
    ASSERT_NE(media, std::string::npos);
    double x0, y0, w, h;
    std::istringstream(bytes.substr(bytes.find('[', media) + 1)) >> x0 >> y0 >> w >> h;
    EXPECT_NEAR(w, 110 * pt, 0.01 * pt);
    EXPECT_NEAR(h, 80 * pt, 0.01 * pt);
    Render b = ghostscript_bbox(out);
    ASSERT_TRUE(rendered_cleanly(b));
    // The outline from x 10 to 110 mm, the arc's top at y 90 mm, each
    // stroked 0.3528 mm wide; the SVG's left edge is at x 5, its bottom at y 15.
    EXPECT_NEAR(b.box().llx, (10 - 5 - 0.1764) * pt, 0.6);
    EXPECT_NEAR(b.box().urx, (110 - 5 + 0.1764) * pt, 0.6);
    EXPECT_NEAR(b.box().lly, (20 - 15 - 0.1764) * pt, 0.6);
    EXPECT_NEAR(b.box().ury, (90 - 15 + 0.1764) * pt, 0.6);
}

namespace {

// Per layer: the number of lines and arcs and their total length, mm, as
// ezdxf reads the file.
std::string ezdxf_lengths(const std::string& path)
{
    const std::string script =
        "import sys, math, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "t = {}\n"
        "for e in doc.modelspace():\n"
        "    n, l = t.get(e.dxf.layer, (0, 0.0))\n"
        "    if e.dxftype() == 'LINE':\n"
        "        l += math.dist((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))\n"
        "    elif e.dxftype() == 'ARC':\n"
        "        l += math.radians((e.dxf.end_angle - e.dxf.start_angle) % 360) * e.dxf.radius\n"
        "    elif e.dxftype() != 'TEXT':\n"
        "        continue\n"
        "    t[e.dxf.layer] = (n + 1, l)\n"
        "print(' '.join('%s %d %.4f' % (k, v[0], v[1]) for k, v in sorted(t.items())))\n";
    // One script a file: the tests run side by side.
    std::string py = path + ".py";
    std::ofstream(py) << script;
    return run_command("/usr/bin/python3 '" + py + "' '" + path + "' 2>&1").output;
}

bool have_ezdxf() { return run_command("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").status == 0; }

#define SKIP_WITHOUT_EZDXF()                                                           \
    do {                                                                               \
        if (!have_ezdxf()) {                                                           \
            if (running_in_ci())                                                       \
                FAIL() << "python3-ezdxf is required in CI and is not installed";      \
            GTEST_SKIP() << "python3-ezdxf is not installed";                          \
        }                                                                              \
    } while (0)

}  // namespace

TEST(CutterFiles, DxfLayersHoldEachCutAndFoldLineOnceAtItsLength)
{
    std::ostringstream os;
    write_dxf(os, fixture());
    std::string dxf = os.str();
    EXPECT_EQ(dxf.rfind(dxf_file_start, 0), 0u);
    EXPECT_EQ(dxf.substr(dxf.size() - 6), "0\nEOF\n");
    SKIP_WITHOUT_EZDXF();
    // Cut: the outline's 300 mm and the half circle's 20 pi; fold: the
    // one fold across, once; the label on its own layer.
    std::ostringstream want;
    want.setf(std::ios::fixed);
    want.precision(4);
    want << "CUT 5 " << 300 + 20 * half_turn << " FOLD 1 50.0000 TEXT 1 0.0000\n";
    EXPECT_EQ(ezdxf_lengths(save(dxf, "cutter.dxf")), want.str());
}

TEST(CutterFiles, ATemplatesDxfKeepsItsOutlineAndFolds)
{
    // The 15 dB horn on one page: the outline of twelve edges from its
    // start (0, 0), the solder flap's three among them, and the folds.
    Written w = written(optimum_wr90_horn(15));
    const Drawing& d = w.drawn;
    ASSERT_EQ(d.pages.size(), 1u);
    double outline = 0;
    Point last;
    int edges = 0;
    for (const DrawnPath& p : d.pages[0].paths)
        if (p.ink == Ink::cut)
            for (const PathPiece& piece : p.pieces) {
                if (piece.kind == PathPiece::line) {
                    outline += std::hypot(piece.to.xc - last.xc, piece.to.yc - last.yc);
                    ++edges;
                }
                last = piece.to;
            }
    EXPECT_EQ(edges, 12);
    std::ostringstream os;
    write_dxf(os, d.pages[0]);
    SKIP_WITHOUT_EZDXF();
    std::istringstream got(ezdxf_lengths(save(os.str(), "cutter_h15.dxf")));
    std::string layer;
    int n = 0;
    double length = 0;
    got >> layer >> n >> length;
    EXPECT_EQ(layer, "CUT");
    EXPECT_EQ(n, 12);
    EXPECT_NEAR(length, outline, 0.01);
    got >> layer >> n;
    EXPECT_EQ(layer, "FOLD");
    // Between the four walls and at the flap's root; the dashed line on
    // the first wall's outer edge is no fold.
    EXPECT_EQ(n, 4);
}

TEST(CutterFiles, ATemplatesSvgInksWhereTheTemplateDoes)
{
    // The 15 dB horn's lines as librsvg draws its SVG, put back at the
    // SVG's corner, against the template's lines as Ghostscript draws
    // them; the labels are left out of both, librsvg setting them in a
    // font of its own.
    SKIP_WITHOUT_TOOL("rsvg-convert");
    SKIP_WITHOUT_GHOSTSCRIPT();
    Written w = written(optimum_wr90_horn(15));
    DrawnPage lines = w.drawn.pages[0];
    lines.texts.clear();
    std::ostringstream os;
    write_svg(os, lines, w.extents[0]);
    std::string in = save(os.str(), "cutter_h15.svg"), out = testing::TempDir() + "cutter_h15_svg.pdf";
    CommandResult r = run_command("rsvg-convert -f pdf -o '" + out + "' '" + in + "' 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string unlabelled = std::regex_replace(w.text, std::regex("\\n\\(([^\\n]*)\\) show\\n"), "\n");
    ASSERT_NE(unlabelled, w.text);
    Render svg = ghostscript_bbox(out);
    Render ps = ghostscript_bbox(save(unlabelled, "cutter_h15.PS"));
    ASSERT_TRUE(rendered_cleanly(svg));
    ASSERT_TRUE(rendered_cleanly(ps));
    const double pt = 72 / 25.4;
    const double left = std::floor(w.extents[0].left) - 5, bottom = std::floor(w.extents[0].bottom) - 5;
    const double shift[4] = {left * pt, bottom * pt, left * pt, bottom * pt};
    // Both renderers ink every pixel a stroke touches: a point apart at most.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(svg.box().edges()[i] + shift[i], ps.box().edges()[i], 1.0) << "edge " << i;
}

TEST(CutterFiles, SharpCornersKeepTheTemplatesMitre)
{
    // A corner of 15 degrees: PostScript's mitre limit of 10 draws its
    // point 1 / sin(7.5 degrees) = 7.66 half widths out; SVG's own limit
    // of 4 would cut it off at the corner.
    SKIP_WITHOUT_TOOL("rsvg-convert");
    SKIP_WITHOUT_GHOSTSCRIPT();
    const double a = 7.5 * half_turn / 180;
    DrawnPage page;
    DrawnPath v = path(Ink::cut, {{10 + 100 * std::cos(a), 50 + 100 * std::sin(a)}, {10, 50},
                                  {10 + 100 * std::cos(a), 50 - 100 * std::sin(a)}});
    v.width = 1;
    page.paths.push_back(v);
    Extent e;
    e.add(0, 30);
    e.add(120, 70);
    std::ostringstream os;
    write_svg(os, page, e, 0);
    std::string out = testing::TempDir() + "cutter_mitre.pdf";
    CommandResult r =
        run_command("rsvg-convert -f pdf -o '" + out + "' '" + save(os.str(), "cutter_mitre.svg") + "' 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    Render b = ghostscript_bbox(out);
    ASSERT_TRUE(rendered_cleanly(b));
    EXPECT_NEAR(b.box().llx / (72 / 25.4), 10 - 0.5 / std::sin(a), 0.2);
}
