// The SVG and DXF for cutting machines, read back by real readers: librsvg
// must render the SVG at true size with its lines where the page has them,
// and ezdxf must read the DXF with the page's cut and fold lengths on
// their layers. The fixture is a small drawing built by hand: a 100 x 50 mm
// outline, a fold across it, the fold drawn again over a cut edge (as a
// template's first fold lies on its outline), a half circle and a label.
#include "print/cutter_files.h"

#include "conical/dual_mode.h"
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
    // Cut red, fold blue, text black: laser software sorts by colour.
    EXPECT_NE(svg.find("<g id=\"cut\" fill=\"none\" stroke=\"#ff0000\" "), std::string::npos) << svg;
    EXPECT_NE(svg.find("<g id=\"text\" fill=\"#000\">"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<g id=\"fold\" fill=\"none\" stroke=\"#0000ff\" stroke-width=\"0.3528\" stroke-miterlimit=\"10\" "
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

// Per layer: the number of entities (a polyline is one) and the total
// length of their lines and arcs, mm, as ezdxf reads the file.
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
        "    elif e.dxftype() == 'POLYLINE':\n"
        "        p = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]\n"
        "        if e.is_closed:\n"
        "            p.append(p[0])\n"
        "        l += sum(math.dist(a, b) for a, b in zip(p, p[1:]))\n"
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
    // The outline is one closed polyline.
    want << "CUT 2 " << 300 + 20 * half_turn << " FOLD 1 50.0000 TEXT 1 0.0000\n";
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
    EXPECT_EQ(n, 1);  // one closed polyline of twelve edges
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

namespace {

// Each entity of a DXF as ezdxf reads it, one a line: its type, layer and
// the layer's colour; a polyline's vertex count, whether it is closed, and
// the width and height of its vertices' extent.
std::string ezdxf_entities(const std::string& path)
{
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "for e in doc.modelspace():\n"
        "    s = '%s %s %d' % (e.dxftype(), e.dxf.layer, doc.layers.get(e.dxf.layer).color)\n"
        "    if e.dxftype() == 'POLYLINE':\n"
        "        p = [v.dxf.location for v in e.vertices]\n"
        "        xs = [v.x for v in p]\n"
        "        ys = [v.y for v in p]\n"
        "        s += ' %d %s %.2f %.2f' % (len(p), 'closed' if e.is_closed else 'open', max(xs) - min(xs), max(ys) - min(ys))\n"
        "    print(s)\n";
    std::string py = path + ".entities.py";
    std::ofstream(py) << script;
    return run_command("/usr/bin/python3 '" + py + "' '" + path + "' 2>&1").output;
}

int lines_starting(const std::string& text, const std::string& start)
{
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        n += line.rfind(start, 0) == 0;
    return n;
}

}  // namespace

// Laser and CAM software sort operations by colour and read an outline as
// one contour: the layers are red, blue and black, and the lines of an
// outline that meet end to end are one polyline, closed where it closes.
TEST(CutterFiles, DxfLayersInTheirColoursAndOutlinesAsPolylines)
{
    SKIP_WITHOUT_EZDXF();
    struct Case {
        const char* name;
        DrawnPage page;
        int cut_polylines, cut_lines;  // entities of the cut layer
        const char* closed;            // a polyline that must be among them, as listed
    } cases[] = {
        {"fixture", fixture(), 1, 0, "POLYLINE CUT 1 4 closed 100.00 50.00"},
        {"15 dB horn", written(optimum_wr90_horn(15)).drawn.pages[0], 1, 0, "POLYLINE CUT 1 12 closed"},
        // Once 1,704 loose lines.
        {"1200 mm dish", written(sample_dish(1200, 480)).drawn.pages[0], 1, 0, "POLYLINE CUT 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::ostringstream os;
        write_dxf(os, k.page);
        std::string got = ezdxf_entities(save(os.str(), "cutter_entities.dxf"));
        EXPECT_EQ(lines_starting(got, "POLYLINE CUT 1"), k.cut_polylines) << got;
        EXPECT_EQ(lines_starting(got, "LINE CUT"), k.cut_lines) << got;
        EXPECT_NE(got.find(k.closed), std::string::npos) << got;
        EXPECT_EQ(lines_starting(got, "LINE FOLD 5") + lines_starting(got, "POLYLINE FOLD 5"),
                  lines_starting(got, "LINE FOLD") + lines_starting(got, "POLYLINE FOLD"));
        EXPECT_EQ(lines_starting(got, "TEXT TEXT 7"), lines_starting(got, "TEXT "));
    }
}

// The dual-mode feed's straight section in the cutters' files: its wrap,
// pi times the 40.8 mm mouth plus the 7 mm overlap, by 53.33 mm, closed on
// the cut layer beside the cone; the overlap's line is a mark, not a cut.
TEST(CutterFiles, TheDualModeFeedsStraightSectionIsCut)
{
    Conical_horn h;
    h.freq = 10368;
    h.wavelength = 299792458.0 / (10368 * 1000.0);
    h.circ_wg_diam = 23;
    h.con_aperture_dia = 40.8;
    h.flare_angle = 44.8 * degree * h.wavelength / 40.8;
    h.axial_length = cone_axial_length(23, 40.8, h.flare_angle);
    h.con_gain = conical_simple_gain(40.8, h.wavelength);
    ASSERT_TRUE(dual_mode_phasing_section(40.8, h.wavelength, h.phasing_section_length));
    Written w = written(h);
    h.add_companion_parts(w.drawn, UnitSystem::millimetres);
    DrawnPage both = side_by_side(w.drawn, page_extents(w.drawn));
    std::ostringstream svg;
    write_svg(svg, both, page_extent(both));
    EXPECT_NE(svg.str().find("<g id=\"mark\""), std::string::npos);
    SKIP_WITHOUT_EZDXF();
    std::ostringstream os;
    write_dxf(os, both);
    std::string got = ezdxf_entities(save(os.str(), "cutter_w2imu.dxf"));
    std::ostringstream want;
    want.setf(std::ios::fixed);
    want.precision(2);
    want << "POLYLINE CUT 1 4 closed " << half_turn * 40.8 + section_overlap << " " << h.phasing_section_length;
    EXPECT_NE(got.find(want.str()), std::string::npos) << want.str() << "\n" << got;
    EXPECT_EQ(lines_starting(got, "LINE TEXT 7"), 1) << got;
}
