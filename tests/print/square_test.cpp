// The printer calibration square must be four inches, 288 points, a side
// as Ghostscript measures it, with the templates' scale line in place.
#include "support/ghostscript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

TEST(CalibrationSquare, FourInchesASideWithTheScaleLine)
{
    std::string path = std::string(QUELMIR_TEST_DATA) + "/../share/square.ps";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\n1.0 1.0 scale \n"), std::string::npos);

    SKIP_WITHOUT_GHOSTSCRIPT();
    Render r = ghostscript_bbox(path);
    ASSERT_FALSE(r.boxes.empty()) << r.output;
    EXPECT_NEAR(r.box().urx - r.box().llx, 288.0, 0.01) << r.output;
    EXPECT_NEAR(r.box().ury - r.box().lly, 288.0, 0.01) << r.output;
    EXPECT_TRUE(rendered_cleanly(r));
}
