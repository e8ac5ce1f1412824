/*
 * Checks how a table of options turns a command line's words into values, and the exact sentence
 * with which it refuses a bad line. table_for ties a table to the fields of a Request,
 * read_options fills those fields through it, and the tests then look at the fields or at the
 * refusal. One test takes a good line, the other two run lists of refusals, the last with the
 * table's wording switches changed.
 */
#include "console/option_table.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The brackets show that a refusal was worded through the table's own usage function: a reason
// that came back without them would fail the comparisons.
Error marked(const std::string& why) { return Error{exit_usage, "[" + why + "]", ""}; }

// One option of each kind, read into its own place.
struct Request {
    bool loud = false;
    std::optional<double> level;
    std::map<std::string, double> lengths;
    std::optional<int> count;
    std::string mode, out, file;
};

// The table writes into r, so r must outlive each read that uses the table.
OptionTable table_for(Request& r, bool with_operand)
{
    OptionTable t;
    t.command = "try";
    t.usage = marked;
    // The text given to word() follows the option's name in a refusal: 'Fast' gives "--mode is
    // fast or slow, not 'Fast'".
    t.options = {
        flag("--loud", r.loud),
        number("--level", r.level),
        number_in("--side", r.lengths),
        whole("--count", 1, 16, r.count),
        word("--mode", {"fast", "slow"}, "is fast or slow", r.mode),
        file_name("-o", r.out),
    };
    // Without an operand a bare word has nowhere to go and is refused as an unexpected argument.
    if (with_operand) {
        t.operand = &r.file;
        t.operand_is = "input file";
    }
    return t;
}

std::vector<std::string> words(std::initializer_list<const char*> w) { return {w.begin(), w.end()}; }

TEST(OptionTable, TakesEachKindGluedOrFromTheNextWord)
{
    Request r;
    // Holds option names without their values: --side is given twice and stands here once, and the
    // operand in.ps is not among them.
    std::set<std::string> given;
    Status refused = read_options(table_for(r, true),
                                  words({"--level=-2.5", "--side", "3e2", "--count=16", "--mode", "slow", "-o",
                                         "--help", "in.ps", "--loud", "--side=1"}),
                                  given);
    ASSERT_FALSE(refused) << refused->reason;
    EXPECT_TRUE(r.loud);
    EXPECT_EQ(r.level, -2.5);  // a value word may start with '-'
    EXPECT_EQ(r.lengths, (std::map<std::string, double>{{"--side", 1}}));  // the last one given stands
    // 16 is the upper end of the range and is still taken; the refusals below try 0, just under
    // the lower end.
    EXPECT_EQ(r.count, 16);
    EXPECT_EQ(r.mode, "slow");
    EXPECT_EQ(r.out, "--help");  // the word after -o is its value, whatever it looks like
    EXPECT_EQ(r.file, "in.ps");
    EXPECT_EQ(given, (std::set<std::string>{"--level", "--side", "--count", "--mode", "-o", "--loud"}));
}

TEST(OptionTable, RefusesWithTheFirstFaultOnTheLine)
{
    struct Case {
        std::vector<std::string> line;
        bool with_operand;
        const char* reason;  // none: taken
    };
    // Words are judged from left to right, so 'stray' is named before --bogus. A count is first
    // read as a number, then held to its range: 'two' is no number, while 2.5 is one but not
    // whole. Names must match in full, and -o takes its value from the next word, never after '='.
    const Case cases[] = {
        {{"--level", "1", "--help"}, true, "[--help goes alone: quelmir try --help]"},
        {{"-h=1"}, true, "[unknown option '-h=1']"},
        {{"--help=1"}, true, "[--help goes alone: quelmir try --help]"},
        {{"--loud=no"}, true, "[--loud takes no value]"},
        {{"--loud="}, true, "[--loud takes no value]"},
        {{"--level"}, true, "[--level needs a value]"},
        {{"--level="}, true, "[--level takes a number, not '']"},
        {{"--level", "0,5"}, true, "[--level takes a number, not '0,5' (the decimal mark is a point)]"},
        {{"--level", "1e999"}, true, "[--level takes a number, not '1e999']"},
        {{"--level", "0x10"}, true, "[--level takes a number, not '0x10']"},
        {{"--count", "0"}, true, "[--count takes a whole number from 1 to 16]"},
        {{"--count", "2.5"}, true, "[--count takes a whole number from 1 to 16]"},
        {{"--count", "two"}, true, "[--count takes a number, not 'two']"},
        {{"--mode", "Fast"}, true, "[--mode is fast or slow, not 'Fast']"},
        {{"--mode", ""}, true, "[--mode is fast or slow, not '']"},
        {{"-o", ""}, true, "[-o needs a file name]"},
        {{"-o"}, true, "[-o needs a value]"},
        {{"-o=x"}, true, "[unknown option '-o=x']"},
        {{"--side=2", "--sides", "2"}, true, "[unknown option '--sides']"},
        {{"a.ps", "b.ps"}, true, "[one input file at a time, not also 'b.ps']"},
        {{"-", "b.ps"}, true, "[one input file at a time, not also 'b.ps']"},
        {{"", "b.ps"}, true, nullptr},  // an empty operand is none yet
        {{"-"}, false, "[unknown option '-']"},
        {{""}, false, "[unexpected argument '']"},
        {{"--loud", "stray", "--bogus"}, false, "[unexpected argument 'stray']"},
    };
    for (const Case& c : cases) {
        // A fresh Request for each case, so that an operand or value left by one line can't change
        // the verdict on the next.
        Request r;
        Status refused = read_options(table_for(r, c.with_operand), c.line);
        // Quotes around each word keep an empty one visible in a failure message.
        std::string line;
        for (const std::string& w : c.line)
            line += "'" + w + "' ";
        if (!c.reason) {
            EXPECT_FALSE(refused) << line << refused->reason;
            continue;
        }
        // Stops the test here if nothing was refused, since the next lines read through refused.
        ASSERT_TRUE(refused) << line;
        EXPECT_EQ(refused->reason, c.reason) << line;
        EXPECT_EQ(refused->status, exit_usage) << line;
    }
}

TEST(OptionTable, ACommandsOwnWordingOfNumbersAndEmptyValues)
{
    struct Case {
        bool decimal_mark, range, empty_needs_value;
        std::vector<std::string> line;
        const char* reason;
    };
    // The range wording covers both ends: 1e-320 is not zero but lies nearer 0 than 2.2e-308. An
    // empty value becomes "needs a value" for --mode and -o, while --level= keeps its number
    // wording.
    const Case cases[] = {
        {false, false, false, {"--level", "0,5"}, "[--level takes a number, not '0,5']"},
        {true, true, false, {"--level", "0,5"}, "[--level takes a number, not '0,5' (the decimal mark is a point)]"},
        {true, true, false, {"--level", "1e-320"},
         "[--level takes a number, not '1e-320' (out of range: beyond 1.8e308 or nearer 0 than 2.2e-308)]"},
        {false, true, false, {"--level", "-1e400"},
         "[--level takes a number, not '-1e400' (out of range: beyond 1.8e308 or nearer 0 than 2.2e-308)]"},
        {true, false, true, {"--mode", ""}, "[--mode needs a value]"},
        {true, false, true, {"-o="}, "[unknown option '-o=']"},
        {true, false, true, {"-o", ""}, "[-o needs a value]"},
        {true, false, true, {"--level="}, "[--level takes a number, not '']"},
    };
    for (const Case& c : cases) {
        Request r;
        OptionTable t = table_for(r, false);
        t.says_decimal_mark = c.decimal_mark;
        t.says_range = c.range;
        t.empty_needs_value = c.empty_needs_value;
        Status refused = read_options(t, c.line);
        ASSERT_TRUE(refused) << c.line[0];
        EXPECT_EQ(refused->reason, c.reason);
    }
}

}  // namespace
