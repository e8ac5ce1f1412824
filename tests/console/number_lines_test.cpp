// A hand-written list of numbers: comments, blank lines, tabs and CR LF
// line ends pass; the first line that is not the count of numbers is
// named with what it holds.
#include "console/number_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberLines, ReadsLinesOfNumbersAndNamesTheFirstBadOne)
{
    std::vector<NumberLine> lines;
    ASSERT_FALSE(read_number_lines("# readings\r\n\n 0\t0.0  # the edge\r\n1e2 -2.5\n\n   \n300 4", 2, lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 3u);
    EXPECT_EQ(lines[1].line, 4u);
    EXPECT_EQ(lines[1].values, (std::vector<double>{100, -2.5}));
    EXPECT_EQ(lines[2].line, 7u);
    const struct {
        const char* text;
        std::size_t line;
        const char* reason;
    } bad[] = {
        {"0 0\n1 2 3\n", 2, "is not two numbers: '1 2 3'"},
        {"0 0\n\n7\n", 3, "is not two numbers: '7'"},
        {"1,5 2\n", 1, "is not two numbers: '1,5 2' (the decimal mark is a point)"},
        {"0 0mm\n", 1, "is not two numbers: '0 0mm'"},
        {"0 1e999\n", 1, "is not two numbers: '0 1e999'"},
        {"0 nan\n", 1, "is not two numbers: '0 nan'"},
    };
    for (const auto& b : bad) {
        std::optional<NumberLineError> e = read_number_lines(b.text, 2, lines);
        ASSERT_TRUE(e) << b.text;
        EXPECT_EQ(e->line, b.line) << b.text;
        EXPECT_EQ(e->reason, b.reason) << b.text;
    }
}

}  // namespace
