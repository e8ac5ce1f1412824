// The lens listing and the sketch: heading block, plain and compensated
// plate tables, the big-lens limit, plates off the circle and the zoned
// lens step. Expected values from hand calculation with pi = 3.1415927,
// c = 299792456 m/s and crad = 57.29578.
#include "lens/lens.h"

#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

// 10000 MHz, 20 mm spacing, a horn of 50 mm axial length and a mouth of
// 74 mm x E mm on WR-90, its phase centres given.
Lens lens_10GHz(double typed_diameter, double E_aperture = 60, double E_pc = 0.98, double H_pc = 1.0)
{
    // Wavelength is c / (10000 MHz x 1000) = 29.9792456 mm, written out because nothing here
    // derives it from freq. calculate() replaces the typed diameter with a whole number of plate
    // spacings, so a typed 300 becomes the 320 mm seen in the heading.
    Lens l;
    l.freq = 10000;
    l.wavelength = 29.9792456;
    l.H_wg = 22.86;
    l.E_wg = 10.16;
    l.spacing = 20;
    l.Lens_diam = typed_diameter;
    l.axial_length = 50;
    l.H_aperture = 74;
    l.E_aperture = E_aperture;
    l.horn_gain = 15.73;
    l.E_phase_center = E_pc;
    l.H_phase_center = H_pc;
    l.calculate();
    // The helper decides compensation itself, with the same 0.062 wavelength limit that the
    // LensPhasecheck tests pin. The default phase centres differ by 0.02 and give the plain table;
    // 0.98 against 1.28 gives the compensated one.
    l.compensate = std::abs(E_pc - H_pc) > 0.062 ? 1 : 0;
    return l;
}

// Takes the lens by reference so that a test can go on to read lens_to_horn, width_increase and
// step from the very object that was listed.
std::string file_listing(Lens& l)
{
    std::ostringstream os;
    // The 0 selects the file form, which asks nothing; 1 selects the console form, which stops for
    // an answer before the table.
    l.write_data(os, 0);
    return os.str();
}

// Heading for a typed diameter of 300 mm, compared character by character, blanks at line ends
// included. The figures are those of the calculated lens: 20 log10(320 / 60) = 14.54 dB, and
// 642.187 / 320 = 2.007 appears as f/2.
const char* const heading_320 =
    "      Metal plate lens antenna for microwaves  \n\n"
    "        ALL dimensions are in millimeters! \n\n"
    "           ____________     \n"
    "          |     E      |    \n"
    "          |     ^ -->H |   waveguide  \n"
    "          |     |      |    \n"
    "           ------------     \n\n"
    "  At a center frequency of 10 GHz\n\n"
    "  For a lens with a diameter of 320 mm. and a plate spacing of 20 mm. \n\n"
    "  Fed by a horn of axial length = 50 mm, \n"
    "      H-plane aperture = 74 mm \n"
    "      E-plane aperture = 60 mm \n"
    "       and a Gain of 15.73 dB over isotropic \n\n"
    "   E-Plane phase center is 0.98 wavelengths inside horn mouth\n"
    "   H-Plane phase center is 1 wavelengths inside horn mouth\n"
    "  Calculations for an f/2 lens with a focal length of 642.2 mm. \n"
    "      providing an estimated gain of 14.54 db over the horn\n\n"
    "  Distance from horn mouth to center of lens curve is 612.8 mm.\n";

// The centre radius is the focal length times (1 - index): 642.187 x (1 - 0.66202569) = 217.04 mm,
// and the double radius is twice that. Plate n stands 20n mm off the axis, so plate 8 has
// sqrt(217.04^2 - 160^2) = 146.7 mm. The plate width column is the centre radius less the single
// radius, here 217.04 - 146.65 = 70.39 mm.
const char* const plain_table_320 =
    "\n  Radius of Curvature of lens plates starting from center plate\n\n"
    "   Plate  Single radius   double radius   plate width \n"
    "   -----    -------         ---------      -------- \n\n"
    "   ctr     217 mm.     434.1 mm.    min \n"
    "    1      216.1 mm.     433.6 mm.    min + 0.9234\n"
    "    2      213.3 mm.     432.2 mm.    min + 3.718\n"
    "    3      208.6 mm.     429.9 mm.    min + 8.458\n"
    "    4      201.8 mm.     426.7 mm.    min + 15.28\n"
    "    5      192.6 mm.     422.4 mm.    min + 24.41\n"
    "    6      180.9 mm.     417.2 mm.    min + 36.19\n"
    "    7      165.9 mm.     410.9 mm.    min + 51.19\n"
    "    8      146.7 mm.     403.5 mm.    min + 70.39\n";

}  // namespace

TEST(LensListing, FileFormRunsStraightIntoThePlainTable)
{
    Lens l = lens_10GHz(300);
    ASSERT_EQ(l.N, 8);
    // The step, 88.7 mm, is wider than the outermost plate: no zoned line.
    EXPECT_EQ(file_listing(l), std::string(heading_320) + plain_table_320);
    EXPECT_NEAR(l.lens_to_horn, 612.807738, 1e-6);  // 642.187 - 0.98 x 29.979
    // After the listing this holds the width of the last row written, plate 8.
    EXPECT_NEAR(l.width_increase, 70.3881628, 1e-7);
    // One zoning step is the wavelength over (1 - index): 29.979 / 0.33797 = 88.70 mm.
    EXPECT_NEAR(l.step, 88.7027361, 1e-7);
}

TEST(LensListing, ConsoleFormAsksBeforeTheTable)
{
    // The blank line and spaces before the answer must be skipped, and a small d must count as D.
    Dialogue d("\n  d 7");
    Lens l = lens_10GHz(300);
    l.write_data(console().out, 1);
    EXPECT_EQ(d.out.str(), std::string(heading_320) + "\n\nEnter D to display lens design dimensions: "
                               + plain_table_320);
    // The 7 must still be pending: the question takes its own answer and nothing typed after it.
    std::string rest;
    d.in >> rest;
    EXPECT_EQ(rest, "7");
}

TEST(LensListing, LengthsStayInMillimetresInInchUnits)
{
    // Set before the lens is built, so both the calculation and the listing run in the inch state.
    // The heading promises millimetres, so the text must equal the metric one exactly.
    InchUnits inches;
    Lens l = lens_10GHz(300);
    std::string text = file_listing(l);
    EXPECT_EQ(text, std::string(heading_320) + plain_table_320);
}

TEST(LensListing, WideLensGetsTheZonedStep)
{
    // Fifteen plates a side make the lens 600 mm wide, with a centre radius of 406.96 mm. The
    // outermost plate is 406.96 - 274.98 = 132 mm wider than the centre one, more than the 88.7 mm
    // step, so the zoned line appears.
    Lens l = lens_10GHz(600);
    ASSERT_EQ(l.N, 15);
    std::string text = file_listing(l);
    const std::string tail = "    15      275 mm.     756.6 mm.    min + 132\n"
                             "\nFor a Zoned lens plate, step distance = 88.7 mm.\n\n";
    // Must come before the substr below: with a text shorter than the tail, the unsigned
    // subtraction would wrap round.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(LensListing, BigLensListsTwentyFourRowsAndKeepsItsPlateCount)
{
    Lens l = lens_10GHz(1120);
    ASSERT_EQ(l.N, 28);
    std::string text = file_listing(l);
    // The row limit applies to the listing alone; the plate count of the design must not be cut
    // down to it.
    EXPECT_EQ(l.N, 28);
    EXPECT_NE(text.find("lens curve is 2218 mm.\n"
                        "This is a pretty big lens, so only 50 plates calculated\n"
                        "\n  Radius of Curvature"),
              std::string::npos);
    // Each numbered row holds one plus sign, in "min + ", and the centre row has none, so the
    // count of plus signs is the count of numbered rows.
    EXPECT_EQ(std::count(text.begin(), text.end(), '+'), 24);
    const std::string tail = "    24      588.8 mm.     1441 mm.    min + 170.9\n"
                             "\nFor a Zoned lens plate, step distance = 88.7 mm.\n\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The width is that of plate 24, the last one listed: 759.65 - sqrt(759.65^2 - 480^2) = 170.86
    // mm. Plate 28 would give about 246 mm.
    EXPECT_NEAR(l.width_increase, 170.864724, 1e-6);
}

TEST(LensListing, CompensatedTableShowsHalfTheShift)
{
    // Phase centres 0.30 wavelengths apart switch the compensation on. The E-plane centre stays at
    // 0.98, and the radii and widths expected below equal those of plain_table_320; the shift
    // column comes in addition, with no entry for the centre plate.
    Lens l = lens_10GHz(300, 60, 0.98, 1.28);
    ASSERT_EQ(l.compensate, 1);
    std::string text = file_listing(l);
    const std::string table =
        "\n  Radius of Curvature of lens plates starting from center plate\n"
        "  with H-Plane phase compensation by shifting plate centers\n"
        "  of double-curved lens; positive shift is toward horn.\n\n"
        "   Plate  Single radius   Double Radius   Plate Width      Shift\n"
        "   -----    -------         ---------     -----------      ----- \n\n"
        "   ctr     217 mm.     434.1 mm.       min \n"
        "    1      216.1 mm.     433.6 mm.       min + 0.9234   0.006404\n"
        "    2      213.3 mm.     432.2 mm.       min + 3.718   0.02611\n"
        "    3      208.6 mm.     429.9 mm.       min + 8.458   0.06073\n"
        "    4      201.8 mm.     426.7 mm.       min + 15.28   0.1133\n"
        "    5      192.6 mm.     422.4 mm.       min + 24.41   0.1894\n"
        "    6      180.9 mm.     417.2 mm.       min + 36.19   0.2986\n"
        "    7      165.9 mm.     410.9 mm.       min + 51.19   0.4594\n"
        "    8      146.7 mm.     403.5 mm.       min + 70.39   0.7113\n";
    ASSERT_NE(text.find("   H-Plane phase center is 1.28 wavelengths"), std::string::npos);
    // The heading names 1.28 wavelengths here, so heading_320 does not fit; the comparison starts
    // at the table instead.
    auto start = text.find("\n  Radius of Curvature");
    EXPECT_EQ(text.substr(start), table);
}

TEST(LensListing, PlatesOffTheCircleAreMarked)
{
    // A 40 mm E-plane mouth: a wide beam and a short focus, so the single
    // curve (radius 141 mm) ends before the eighth plate at 160 mm.
    Lens l = lens_10GHz(300, 40);
    // Half of the 41.97 degree beam puts the focus at 160 / tan(20.985 deg) = 417.1 mm. Plate 7,
    // 140 mm off the axis, still meets the curve at 16.59 mm. The double curve, of 282 mm radius,
    // reaches plate 8 as well, so that column keeps its number.
    std::string text = file_listing(l);
    const std::string tail = "    7      16.59 mm.     244.7 mm.    min + 124.4\n"
                             "    8      off circle     232.2 mm.    min + off circle\n"
                             "\nFor a Zoned lens plate, step distance = 88.7 mm.\n\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The width stays that of plate 7, the last plate on the circle: 140.98 - 16.59 = 124.39 mm.
    // It is above the 88.7 mm step, which is why the zoned line still follows.
    EXPECT_NEAR(l.width_increase, 124.390931, 1e-6);
    EXPECT_TRUE(no_nan_or_inf(text));

    // Phase centres 0.8 wavelengths apart bring the same lens into the compensated table, where
    // the shift of plate 8 must be marked too.
    Lens comp = lens_10GHz(300, 40, 0.2, 1.0);
    text = file_listing(comp);
    EXPECT_NE(text.find("    8      off circle     232.2 mm.       min + off circle   off circle\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(no_nan_or_inf(text));
}

TEST(LensSketch, TwentyFiveTextsWithSingleBackslashes)
{
    std::ostringstream os;
    // A lens with no values set is enough, since the expected sketch carries no design figures.
    Lens().crude_graphics(os);
    std::string s = os.str();
    const std::string head = "\n\n\n       ****** UNBELIEVABLY CRUDE GRAPHICS ******\n\n";
    EXPECT_EQ(s.substr(0, head.size()), head);
    // The literal stands for one backslash character. A sketch text escaped twice would print them
    // in pairs and raise this count.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\\'), 9);
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 32);
    EXPECT_NE(s.find("\n                        \\  LENS  |         \\   LENS    /\n"), std::string::npos);
    EXPECT_NE(s.find("\n        -----  horn       / min. |    |      /  min. \\ \n"), std::string::npos);
    const std::string tail = "                   Radius of curvature            \n\n\n";
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
}
