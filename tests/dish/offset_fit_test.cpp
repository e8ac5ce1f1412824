// Trial curve fitting of the offset dish (option T). Expected values were
// worked out separately with python3 from the trial rules.
#include "dish/offset_dish.h"

#include "dish/offset_test_support.h"
#include "support/dialogue.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string first_line(const std::string& text)
{
    auto at = text.find(" Curve fitting");
    return text.substr(at, text.find('\n', at) - at + 1);
}

std::string tail_from(const std::string& text, const std::string& part)
{
    auto at = text.find(part);
    return at == std::string::npos ? std::string() : text.substr(at);
}

TEST(CurveFit, WorkedExampleWithTwoMorePointsAgreesWithThreePoints)
{
    Dialogue d("2 40.1 150 35.3 450");
    OffsetDish od = measured(600, 500, 50, 300);
    od.curve_fit();
    const std::string out = d.out.str();
    EXPECT_EQ(od.bad, 0);
    // One line per 0.1 mm of focal length from 240 to 600 mm; the 3601st
    // step lands just above 600 after 3600 additions of 0.1.
    EXPECT_EQ(occurrences(out, " Curve fitting, error = "), 3600);
    EXPECT_EQ(first_line(out), " Curve fitting, error = 713.081,  minimum error = 463.361\n");
    EXPECT_EQ(tail_from(out, " Curve fitting, error = 474.177"),
              " Curve fitting, error = 474.177,  minimum error = 0.000276474\n"
              "Average surface error for 3 points on surface = 0.00959989 mm.  ");
    EXPECT_NEAR(od.focal_length, 364.5, 1e-9);
    EXPECT_EQ(od.ybot, 0);
    EXPECT_EQ(od.xbot, 0);
    EXPECT_NEAR(od.tilt_angle, 1.2040258756688003, 1e-12);
    EXPECT_NEAR(od.ytop, 560.0942017264105, 1e-9);
    EXPECT_NEAR(od.f_over_D, 0.3253916920372542, 1e-12);

    Dialogue o("");
    OffsetDish three = measured(600, 500, 50, 300);
    three.three_points();
    EXPECT_NEAR(od.focal_length, three.focal_length, 1.0);
    EXPECT_NEAR((od.ytop + od.ybot) * 2, (three.ytop + three.ybot) * 2, 1.0);
}

TEST(CurveFit, NoMorePointsAveragesOverOnePoint)
{
    Dialogue d("0");
    OffsetDish od = measured(600, 500, 50, 300);
    od.curve_fit();
    const std::string out = d.out.str();
    EXPECT_EQ(out.find("\nDepth of dish at next point"), std::string::npos);
    EXPECT_EQ(first_line(out), " Curve fitting, error = 316.501,  minimum error = 209.521\n");
    EXPECT_EQ(tail_from(out, "Average"), "Average surface error for 1 points on surface = 0.00210012 mm.  ");
    EXPECT_NEAR(od.focal_length, 364.6, 1e-9);
    EXPECT_EQ(od.ybot, 0);
}

// A 100 mm dish whose best trial has its vertex 1 mm below the bottom edge.
TEST(CurveFit, BestTrialWithTheVertexBelowTheBottomEdge)
{
    Dialogue d("0");
    OffsetDish od = measured(100, 80, 10, 60);
    od.curve_fit();
    EXPECT_EQ(occurrences(d.out.str(), " Curve fitting, error = "), 601);
    EXPECT_NEAR(od.focal_length, 42.9, 1e-9);
    EXPECT_EQ(od.ybot, 1.0);
    EXPECT_NEAR(od.xbot, 1.0 / (4 * 42.9), 1e-12);
    EXPECT_NEAR(od.tilt_angle, 1.093145682414061, 1e-12);
    EXPECT_EQ(tail_from(d.out.str(), "Average"), "Average surface error for 1 points on surface = 0.482026 mm.  ");
}

TEST(CurveFit, RefusesPointCountsOutsideZeroToTwenty)
{
    Dialogue d("-1\n21\n20000\n0\n");
    OffsetDish od = measured(100, 80, 10, 60);
    od.curve_fit();
    const std::string out = d.out.str();
    EXPECT_EQ(occurrences(out, " ERROR - the number of additional points must be from 0 to 20 \n"), 3);
    EXPECT_EQ(occurrences(out, "\nNumber of additional points for curve fitting: "), 4);
    EXPECT_EQ(od.bad, 0);
}

TEST(CurveFit, TwentyMorePointsFillTheTables)
{
    std::string answers = "20";
    for (int i = 1; i <= 20; ++i) {
        // The deepest point typed again and again only weighs it more: the
        // best trial stays that of the three points alone.
        answers += " 50 300";
    }
    Dialogue d(answers);
    OffsetDish od = measured(600, 500, 50, 300);
    od.curve_fit();
    EXPECT_EQ(occurrences(d.out.str(), "\nDepth of dish at next point in mm.  : "), 20);
    EXPECT_EQ(occurrences(d.out.str(), " Curve fitting, error = "), 3600);
    EXPECT_NEAR(od.focal_length, 364.6, 1e-9);
    EXPECT_NE(d.out.str().find("Average surface error for 21 points on surface = "), std::string::npos);
}

TEST(CurveFit, NoTrialNearThePointsGivesNoResults)
{
    Dialogue d("1 2000 300");
    OffsetDish od = measured(600, 500, 50, 300);
    od.curve_fit();
    const std::string out = d.out.str();
    EXPECT_EQ(od.bad, 4);
    EXPECT_EQ(occurrences(out, " Curve fitting, error = "), 3600);
    EXPECT_EQ(out.find("Average"), std::string::npos);
    EXPECT_NE(out.find("no results"), std::string::npos);
}

// Six lines per millimetre: a large axis past 100 m is not fitted.
TEST(CurveFit, LargeAxisBeyondOneHundredMetresGivesNoResults)
{
    Dialogue d("0");
    OffsetDish od = measured(100000.001, 500, 50, 300);
    od.curve_fit();
    EXPECT_EQ(od.bad, 4);
    EXPECT_EQ(occurrences(d.out.str(), " Curve fitting, error = "), 0);
    EXPECT_NE(d.out.str().find("no results"), std::string::npos);
}

// The error lines use whatever precision an earlier option left set.
TEST(CurveFit, ErrorLinesKeepTheConsolePrecision)
{
    Dialogue d("0");
    console().digits(2);
    OffsetDish od = measured(600, 500, 50, 300);
    od.curve_fit();
    EXPECT_EQ(first_line(d.out.str()), " Curve fitting, error = 3.2e+02,  minimum error = 2.1e+02\n");
    EXPECT_EQ(tail_from(d.out.str(), "Average"), "Average surface error for 1 points on surface = 0.0021 mm.  ");
}

TEST(CurveFit, InchInputsFitInMillimetresAndShowInches)
{
    InchUnits inches;
    Dialogue d("0");
    OffsetDish od = measured(23.622 * 25.399999618530273, 19.685 * 25.399999618530273,
                             1.9685 * 25.399999618530273, 11.811 * 25.399999618530273);
    od.curve_fit();
    EXPECT_NEAR(od.focal_length, 364.5995163955926, 1e-9);
    EXPECT_EQ(tail_from(d.out.str(), "Average"),
              "Average surface error for 1 points on surface = 8.36268e-05 inches ");
}

// A dish of a few millimetres: past the first trials the estimated top
// edge lies beyond the large axis and no tilt exists; nothing written may
// be a non-number.
TEST(CurveFit, TinyDishWritesNoNonNumbers)
{
    Dialogue d("0");
    OffsetDish od = measured(3, 2, 0.3, 1.5);
    od.curve_fit();
    const std::string out = d.out.str();
    EXPECT_TRUE(no_nan_or_inf(out));
    EXPECT_GT(occurrences(out, " Curve fitting, error = "), 0);
}

}  // namespace
