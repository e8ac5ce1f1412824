// The printer calibration square must be four inches, 288 points, a side
// as Ghostscript measures it, with the templates' scale line in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Only standard output comes back and the exit status is dropped, so a command that could not be
// started looks the same as one that printed nothing.
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

}  // namespace

TEST(CalibrationSquare, FourInchesASideWithTheScaleLine)
{
    std::string path = std::string(QUELMIR_TEST_DATA) + "/../share/square.ps";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\n1.0 1.0 scale \n"), std::string::npos);

    if (run("command -v gs").empty())
        GTEST_SKIP() << "Ghostscript (gs) is not installed";
    // The bbox device reports on standard error, so without the redirection the pipe would carry
    // no box.
    std::string box = run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + path + "' 2>&1");
    double x0, y0, x1, y1;
    auto at = box.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << box;
    // The tag is 19 characters long, so reading starts at the four numbers after it: left, bottom,
    // right, top.
    std::istringstream(box.substr(at + 19)) >> x0 >> y0 >> x1 >> y1;
    EXPECT_NEAR(x1 - x0, 288.0, 0.01) << box;
    EXPECT_NEAR(y1 - y0, 288.0, 0.01) << box;
    EXPECT_EQ(box.find("Error"), std::string::npos) << box;
}
