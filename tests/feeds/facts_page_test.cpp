// The builder's facts beside a feed's parts: facts too many for one page go
// on over the next, each fact whole on one page (a dimension is never read
// with its figure on the page after its words), a fact that ends in a comma
// with the one it goes on in, every line above the bars.
#include "feeds/facts_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Every seventh fact ends in a comma, its sentence going on in the next
// (as a report's line "Hole 4.10 mm ..., flush with the inside wall,"
// goes on in "radial, through the tube's wall"): facts 7 and 14 would
// end their pages.
bool runs_on(int k) { return k > 0 && k % 7 == 0; }

// Fact k: two or three lines of 10-point text, its start and its end
// marked so that the page each lands on can be found.
std::string fact(int k)
{
    std::string s = "Start" + std::to_string(k) + ":";
    for (int w = 0; w < 24 + 9 * (k % 3); ++w)
        s += " dimension";
    return s + " End" + std::to_string(k) + (runs_on(k) ? "," : ".");
}

// The page whose texts hold `word`, or -1.
int page_of(const std::vector<DrawnPage>& pages, const std::string& word)
{
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const DrawnText& t : pages[p].texts)
            if (t.text.find(word) != std::string::npos)
                return static_cast<int>(p);
    return -1;
}

TEST(FactsPage, GoesOnOverPagesEachFactWholeAboveTheBars)
{
    for (int count : {1, 12, 30}) {
        std::vector<std::string> facts;
        for (int k = 0; k < count; ++k)
            facts.push_back(fact(k));
        std::ostringstream ps;
        std::vector<DrawnPage> pages = write_facts_page(ps, "Dimensions, position and aim", "Feed for a dish", facts);
        ASSERT_FALSE(pages.empty()) << count;
        if (count == 1) {
            EXPECT_EQ(pages.size(), 1u);
        }
        if (count == 30) {
            EXPECT_GT(pages.size(), 2u);
        }
        for (int k = 0; k < count; ++k) {
            const std::string start = "Start" + std::to_string(k) + ":", end = "End" + std::to_string(k) + (runs_on(k) ? "," : ".");
            ASSERT_GE(page_of(pages, start), 0) << count << " " << start;
            EXPECT_EQ(page_of(pages, start), page_of(pages, end)) << count << " " << start;
            if (runs_on(k) && k + 1 < count) {
                EXPECT_EQ(page_of(pages, end), page_of(pages, "End" + std::to_string(k + 1) + "."))
                    << count << " " << end << " goes on in the next fact";
            }
        }
        for (std::size_t p = 0; p < pages.size(); ++p) {
            double bars = 1e9;
            bool continued = false;
            for (const DrawnText& t : pages[p].texts) {
                if (t.text == "100 mm")
                    bars = t.at.yc;
                continued = continued || t.text == "Dimensions, position and aim, continued";
            }
            EXPECT_EQ(continued, p > 0) << count << " page " << p;
            ASSERT_LT(bars, 1e9) << count << " page " << p;
            // The bars, and room for the sheet's own words below them.
            EXPECT_GT(bars, 40.0) << count << " page " << p;
            for (const DrawnText& t : pages[p].texts) {
                if (t.text.find("dimension") != std::string::npos) {
                    EXPECT_GT(t.at.yc, bars + 10) << count << " page " << p << ": " << t.text;
                }
            }
        }
    }
}

}  // namespace
