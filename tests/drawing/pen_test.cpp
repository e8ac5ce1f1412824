// The pen: the PostScript it writes, and what it records of it, in page
// millimetres on the file's own rounded numbers.
#include "drawing/pen.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One PostScript point is 1/72 inch, about 0.3528 mm. The record is in millimetres whichever unit
// the pen writes, so expected values given in points are multiplied by this.
constexpr double pt = 25.4 / 72;  // mm

// The default tolerance is far finer than four-digit rounding: a record that kept 54.987 where the
// file says 54.99 would be 0.003 off and fail.
void expect_point(const Point& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.xc, x, tol);
    EXPECT_NEAR(p.yc, y, tol);
}

}  // namespace

TEST(Pen, WritesTheFilesTextAndRecordsWhatItHoldsAfterTheTranslation)
{
    std::ostringstream os;
    // Four significant digits, so that rounding shows: 54.987 is written as 54.99, -23.0712 as
    // -23.07 and 1/3 as 0.3333.
    os.precision(4);
    Pen pen(os);
    pen.gsave();
    pen.translate(54.987, 209.1);
    pen.newpath();
    pen.move(0, 0);
    pen.line(-23.0712, 44.86);
    // The verbatim text reaches the file as it stands, where the stream would write -10, and still
    // counts as the number -10 in the record.
    pen.line(verbatim("-10.0"), 1.0 / 3);
    pen.closepath();
    pen.stroke();
    pen.newpath();
    pen.dash("10 10");
    pen.move(1, 2);
    pen.line(3, 4);
    pen.stroke();
    // The dash stays set: this line too is dashed, a fold.
    pen.newpath();
    pen.move(5, 6);
    pen.line(7, 8);
    pen.stroke();
    // Dashes over a cut edge: neither cut nor fold.
    pen.newpath();
    pen.move(0, 0);
    pen.line(1, 2);
    // The ink has to be passed here: the dash is still set, and without it this path would be
    // recorded as a fold like the two before.
    pen.stroke("\n", Ink::mark);
    // Nothing is stroked before the matching grestore, so the width and the empty dash show in the
    // text alone.
    pen.gsave();
    pen.width(2);
    pen.dash("");
    pen.grestore();
    // A path that only moves draws nothing.
    pen.newpath();
    pen.move(9, 9, "\n  \n");
    pen.stroke();
    pen.grestore();
    pen.showpage();
    EXPECT_EQ(os.str(),
              "gsave\n54.99 mm 209.1 mm translate\nnewpath\n0 mm 0 mm moveto\n-23.07 mm 44.86 mm lineto\n"
              "-10.0 mm 0.3333 mm lineto\nclosepath\nstroke\n"
              "newpath\n[10 10] 0 setdash\n1 mm 2 mm moveto\n3 mm 4 mm lineto\nstroke\n"
              "newpath\n5 mm 6 mm moveto\n7 mm 8 mm lineto\nstroke\n"
              "newpath\n0 mm 0 mm moveto\n1 mm 2 mm lineto\nstroke\n"
              "gsave\n2 setlinewidth\n[] 0 setdash\ngrestore\n"
              "newpath\n9 mm 9 mm moveto\n  \nstroke\ngrestore\nshowpage\n");

    Drawing d = pen.finish("title");
    EXPECT_EQ(d.title, "title");
    ASSERT_EQ(d.pages.size(), 1u);
    const std::vector<DrawnPath>& paths = d.pages[0].paths;
    // The file holds five strokes; the last path has no line or arc and leaves no record.
    ASSERT_EQ(paths.size(), 4u);
    ASSERT_EQ(paths[0].pieces.size(), 4u);
    expect_point(paths[0].pieces[0].to, 54.99, 209.1);
    // Origin and offset are each rounded before they are added: 54.99 - 23.07 = 31.92, where the
    // unrounded arguments would give 31.9158.
    expect_point(paths[0].pieces[1].to, 54.99 - 23.07, 209.1 + 44.86);
    expect_point(paths[0].pieces[2].to, 54.99 - 10, 209.1 + 0.3333);
    EXPECT_EQ(paths[0].pieces[3].kind, PathPiece::line);  // closed back to its start
    expect_point(paths[0].pieces[3].to, 54.99, 209.1);
    EXPECT_EQ(paths[0].ink, Ink::cut);
    EXPECT_TRUE(paths[0].dash.empty());
    // No width was set before this stroke, so it has PostScript's initial line width of 1 unit,
    // here a point.
    EXPECT_NEAR(paths[0].width, pt, 1e-12);
    EXPECT_EQ(paths[1].ink, Ink::fold);
    ASSERT_EQ(paths[1].dash.size(), 2u);
    // Dash lengths are written without mm, so the 10 in the file is 10 points, about 3.53 mm.
    EXPECT_NEAR(paths[1].dash[0], 10 * pt, 1e-12);
    EXPECT_EQ(paths[2].ink, Ink::fold);
    EXPECT_EQ(paths[2].dash, paths[1].dash);
    EXPECT_EQ(paths[3].ink, Ink::mark);
}

TEST(Pen, PointsAndMillimetresOnOnePageAndArcsAboutTheOrigin)
{
    std::ostringstream os;
    Pen pen(os);
    pen.translate(50, 260);
    pen.newpath();
    pen.move(0, 0);
    // The change of unit leaves the origin where it was: the next line's end is in points,
    // measured from the translation made in millimetres.
    pen.unit(Pen::points);
    pen.line(283.46457, -850);
    pen.stroke(" \n\n");
    pen.unit(Pen::mm);
    pen.newpath();
    pen.width(1);
    // One command mixes units: the centre is written as bare points and the radius with mm. The
    // flag picks arc (true, counterclockwise) or arcn (false).
    pen.arc(in_points(0), in_points(0), 194.1, 90, 182.8, true, " \n");
    pen.arc(in_points(0), in_points(0), 200, 182.8, 90, false, " \n");
    pen.stroke();
    pen.showpage();
    EXPECT_EQ(os.str(), "50 mm 260 mm translate\nnewpath\n0 mm 0 mm moveto\n283.465 -850 lineto\nstroke \n\n"
                        "newpath\n1 setlinewidth\n0 0 194.1 mm 90 182.8 arc \n0 0 200 mm 182.8 90 arcn \n"
                        "stroke\nshowpage\n");
    Drawing d = pen.finish("");
    const std::vector<DrawnPath>& paths = d.pages.at(0).paths;
    ASSERT_EQ(paths.size(), 2u);
    expect_point(paths[0].pieces[1].to, 50 + 283.465 * pt, 260 - 850 * pt);
    // The second arc is piece 1, directly after the first: the straight line that PostScript draws
    // between them has no piece of its own.
    const PathPiece& outer = paths[1].pieces.at(1);
    EXPECT_EQ(outer.kind, PathPiece::arc);
    expect_point(outer.centre, 50, 260);
    EXPECT_EQ(outer.radius, 200);
    EXPECT_EQ(outer.a1, 182.8);
    EXPECT_EQ(outer.a2, 90);
    EXPECT_FALSE(outer.counterclockwise);
}

TEST(Pen, TextIsEscapedInTheFileAndPlainInTheRecord)
{
    std::ostringstream os;
    os.precision(4);
    Pen pen(os);
    pen.font("Helvetica-Bold", 14);
    pen.text(10, 20, "a (b) \\ c");
    EXPECT_EQ(os.str(), "/Helvetica-Bold findfont\n14 scalefont\nsetfont\n10 mm 20 mm moveto\n(a \\(b\\) \\\\ c) show\n");

    // A plot's label, in points: centred on a baseline turned up the page,
    // and one on a white box.
    std::ostringstream plot;
    plot.setf(std::ios::fixed);
    plot.precision(2);
    Pen p(plot, Ink::mark, Ink::mark);
    p.unit(Pen::points);
    p.font("Helvetica", 9, " ");
    p.gsave(" ");
    p.translate(100, 200, " ");
    p.rotate(verbatim("90"));
    // The 0.5 centres the text. The file leaves the shift to the interpreter, through stringwidth
    // times -0.50, while the record needs the width worked out beforehand.
    p.text(0, 0, "dB", " ", 0.5);
    p.grestore();
    p.text(300, 400, "E -12.4 dB", " ", 0, true);
    p.showpage();
    EXPECT_EQ(plot.str(), "/Helvetica findfont 9.00 scalefont setfont\n"
                          "gsave 100.00 200.00 translate 90 rotate\n"
                          "0.00 0.00 moveto (dB) dup stringwidth pop -0.50 mul 0 rmoveto show\ngrestore\n"
                          "300.00 400.00 moveto (E -12.4 dB) boxshow\nshowpage\n");

    Drawing d = pen.finish("");
    ASSERT_EQ(d.pages.size(), 0u);  // no showpage yet
    Drawing pd = p.finish("");
    const DrawnPage& page = pd.pages.at(0);
    ASSERT_EQ(page.texts.size(), 2u);
    const DrawnText& turned = page.texts[0];
    const double dB = text_width("dB", "Helvetica", 9);  // 556 + 667 thousandths of 9 points
    EXPECT_NEAR(dB, 1.223 * 9 * pt, 1e-9);
    // Turned by 90 degrees, the text runs up the page, so centring moves its start down by half
    // its width, about 1.94 mm, and leaves x alone.
    expect_point(turned.at, 100 * pt, 200 * pt - dB / 2);
    EXPECT_EQ(turned.angle, 90);
    EXPECT_EQ(turned.font, "Helvetica");
    EXPECT_EQ(turned.size, 9);
    EXPECT_EQ(page.texts[1].text, "E -12.4 dB");
    // The box under the second: filled white, 1 point past each end, 2
    // below the baseline and 8 above.
    ASSERT_EQ(page.paths.size(), 1u);
    const DrawnPath& box = page.paths[0];
    EXPECT_TRUE(box.filled);
    EXPECT_EQ(box.gray, 1);
    const double w = text_width("E -12.4 dB", "Helvetica", 9);
    expect_point(box.pieces.at(0).to, 299 * pt, 398 * pt);
    // Piece 2 is the corner opposite piece 0. Its x adds the text's width, already in millimetres,
    // to 300 points and the 1 point margin.
    expect_point(box.pieces.at(2).to, 301 * pt + w, 408 * pt);
}

TEST(Pen, AClipAndAColourHoldUntilGrestore)
{
    std::ostringstream os;
    os.setf(std::ios::fixed);
    os.precision(2);
    Pen pen(os, Ink::mark, Ink::mark);
    pen.unit(Pen::points);
    pen.round_ends();
    pen.gsave(" ");
    pen.newpath(" ");
    pen.rectclip(72, 144, 144, 72);
    pen.rgb(0.8, 0, 0);
    pen.newpath();
    pen.move(0, 0);
    pen.line(300, 300);
    pen.stroke();
    pen.grestore();
    pen.newpath(" ");
    // Verbatim keeps 2.5, 0 and 360 as typed; this stream's fixed two decimals would write 2.50,
    // 0.00 and 360.00.
    pen.arc(100, 100, verbatim("2.5"), verbatim("0"), verbatim("360"), true, " ");
    pen.fill();
    pen.showpage();
    EXPECT_EQ(os.str(), "1 setlinejoin 1 setlinecap\ngsave newpath 72.00 144.00 144.00 72.00 rectclip\n"
                        "0.80 0.00 0.00 setrgbcolor\nnewpath\n0.00 0.00 moveto\n300.00 300.00 lineto\nstroke\n"
                        "grestore\nnewpath 100.00 100.00 2.5 0 360 arc fill\nshowpage\n");
    Drawing d = pen.finish("");
    const std::vector<DrawnPath>& paths = d.pages.at(0).paths;
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_TRUE(paths[0].clip.has_value());
    EXPECT_NEAR(paths[0].clip->left, 25.4, 1e-9);
    EXPECT_NEAR(paths[0].clip->bottom, 50.8, 1e-9);
    // rectclip takes a corner, a width and a height, but the record holds edges: 72 + 144 = 216
    // points is 76.2 mm, and so is the top, 144 + 72.
    EXPECT_NEAR(paths[0].clip->right, 76.2, 1e-9);
    EXPECT_NEAR(paths[0].clip->top, 76.2, 1e-9);
    EXPECT_EQ(paths[0].colour.r, 0.8);
    EXPECT_TRUE(paths[0].round);
    // A solid line, which the first test's pen records as cut, is a mark here because this pen was
    // constructed with Ink::mark.
    EXPECT_EQ(paths[0].ink, Ink::mark);
    EXPECT_FALSE(paths[1].clip.has_value());
    // The red was set after gsave, so grestore brings back the initial black for the filled
    // circle.
    EXPECT_EQ(paths[1].colour.r, 0);
    EXPECT_TRUE(paths[1].filled);
    EXPECT_NEAR(paths[1].pieces.at(0).radius, 2.5 * pt, 1e-12);
}
