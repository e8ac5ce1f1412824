// The route to cutting machines: pstoedit turns a horn template into DXF,
// one file a page, in millimetres, and every edge of the outline keeps its
// length to 0.1 mm. The lengths expected are those of the horn's walls.
#include "support/ghostscript.h"
#include "support/sample_templates.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The lengths of the LINE entities of a DXF file: group code 10, 20 the
// start and 11, 21 the end of each.
std::vector<double> line_lengths(const std::string& dxf)
{
    std::vector<double> lengths;
    std::vector<std::string> lines = lines_of(dxf);
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \r"));
        s.erase(s.find_last_not_of(" \r") + 1);
        return s;
    };
    bool in_line = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    auto finish = [&] {
        if (in_line)
            lengths.push_back(std::hypot(x2 - x1, y2 - y1));
    };
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string code = trim(lines[i]), value = trim(lines[i + 1]);
        if (code == "0") {
            finish();
            in_line = value == "LINE";
        } else if (in_line && code == "10") {
            x1 = std::stod(value);
        } else if (in_line && code == "20") {
            y1 = std::stod(value);
        } else if (in_line && code == "11") {
            x2 = std::stod(value);
        } else if (in_line && code == "21") {
            y2 = std::stod(value);
        }
    }
    finish();
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

double distance(const Point& a, const Point& b) { return std::hypot(a.xc - b.xc, a.yc - b.yc); }

}  // namespace

TEST(DxfRoute, PstoeditKeepsTheHornsOutlineLengthsInMillimetres)
{
    SKIP_WITHOUT_TOOL("pstoedit");
    Horn h = optimum_wr90_horn(20);
    // The walls as laid out: the E side on the first page, an H side on
    // the second.
    const double E_slant = distance(h.inner[0], h.outer[0]);
    const double H_slant = std::hypot((h.H_aperture - h.H_wg) / 2, h.H_side);
    std::vector<std::vector<double>> expected = {
        {h.E_wg, E_slant, E_slant, h.E_aperture},
        {h.H_wg, H_slant, H_slant, h.H_aperture},
    };
    for (std::vector<double>& page : expected)
        std::sort(page.begin(), page.end());

    std::string dir = testing::TempDir();
    std::string ps = dir + "dxf_horn20.PS";
    std::ofstream(ps, std::ios::binary) << written(h).text;
    CommandResult run = run_command("pstoedit -q -f 'dxf:-polyaslines -mm' -split '" + ps + "' '" + dir
                                    + "dxf_horn20-%d.dxf' 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    for (std::size_t page = 0; page < expected.size(); ++page) {
        std::string dxf = dir + "dxf_horn20-" + std::to_string(page + 1) + ".dxf";
        std::vector<double> lengths = line_lengths(read_file(dxf));
        ASSERT_EQ(lengths.size(), expected[page].size()) << dxf;
        for (std::size_t i = 0; i < lengths.size(); ++i)
            EXPECT_NEAR(lengths[i], expected[page][i], 0.1) << dxf << " edge " << i;
        std::remove(dxf.c_str());
    }
    EXPECT_FALSE(std::ifstream(dir + "dxf_horn20-3.dxf").is_open());  // one file a page, two pages
    std::remove(ps.c_str());
}
