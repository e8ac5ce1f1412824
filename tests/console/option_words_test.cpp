/*
 * Pins down how command-line words become option names, values and numbers. split_option cuts a
 * word into a name and an optional glued value, and take_value fills a missing value from the next
 * word, moving the caller's index onto it. option_number then reads such text as a double, telling
 * malformed text from a number out of range.
 */
#include "console/option_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(SplitOption, SplitsOnlyDoubleDashWordsAtTheFirstEquals)
{
    struct Case {
        const char* word;
        const char* name;
        // nullopt means no value was glued on, which take_value must be able to tell from an empty
        // one.
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"--freq=10368", "--freq", "10368"},
        {"--freq=", "--freq", ""},              // an empty value is still one given
        {"--keep=a=b", "--keep", "a=b"},        // a value may hold '=' itself
        {"--freq", "--freq", std::nullopt},
        {"-o=plot.ps", "-o=plot.ps", std::nullopt},  // a short option never carries a glued value
        {"horn=1.ps", "horn=1.ps", std::nullopt},    // nor does a file name
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        OptionWord w = split_option(c.word);
        EXPECT_EQ(w.name, c.name) << c.word;
        EXPECT_EQ(w.value, c.value) << c.word;
    }
}

TEST(HelpAlone, OnlyALoneHelpWordAsksForTheUsage)
{
    using Words = std::vector<std::string>;
    EXPECT_TRUE(help_alone(Words{"--help"}));
    EXPECT_TRUE(help_alone(Words{"-h"}));
    EXPECT_FALSE(help_alone(Words{"--help", "horn.ps"}));  // a usage error for the parser to name
    EXPECT_FALSE(help_alone(Words{"--help=yes"}));
    EXPECT_FALSE(help_alone(Words{}));
}

TEST(TakeValue, TakesTheNextWordOnlyWhenNoneIsGlued)
{
    // The index stands on the option's own word: "--fd" at 0 takes "0.4" and leaves it at 1, so a
    // loop's own increment goes on to word 2.
    const std::vector<std::string> args = {"--fd", "0.4", "--freq=10368", "--mesh"};
    std::size_t i = 0;
    OptionWord fd = split_option(args[i]);
    ASSERT_TRUE(take_value(args, i, fd));
    EXPECT_EQ(fd.value, "0.4");
    EXPECT_EQ(i, 1u);

    i = 2;
    OptionWord freq = split_option(args[i]);
    ASSERT_TRUE(take_value(args, i, freq));
    EXPECT_EQ(freq.value, "10368");
    EXPECT_EQ(i, 2u);  // the next word stays an option of its own

    i = 3;
    // "--mesh" is the last word, so there is nothing to take: the call fails and the index stays
    // put.
    OptionWord mesh = split_option(args[i]);
    EXPECT_FALSE(take_value(args, i, mesh));
    EXPECT_EQ(i, 3u);
}

TEST(OptionNumber, TakesAWholeDecimalNumberInRange)
{
    struct Case {
        const char* text;
        std::optional<double> value;
        bool out_of_range;
    };
    // strtod alone would accept "0x10", "inf" and "nan", so these cases hold the parser to plain
    // decimal notation.
    const Case cases[] = {
        {"10368", 10368, false},
        {"-2.5e-3", -2.5e-3, false},
        {"0", 0, false},
        {"2.2250738585072014e-308", 2.2250738585072014e-308, false},  // the least normal double
        {"1e309", std::nullopt, true},
        {"1e-320", std::nullopt, true},  // subnormal, whether or not the C library says ERANGE
        {"0,4", std::nullopt, false},
        {"0x10", std::nullopt, false},
        {"inf", std::nullopt, false},
        {"nan", std::nullopt, false},
        {"12mm", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so the call must set it either way: for
        // "0,4" it goes in true and must come back false.
        bool out_of_range = !c.out_of_range;
        EXPECT_EQ(option_number(c.text, out_of_range), c.value) << c.text;
        EXPECT_EQ(out_of_range, c.out_of_range) << c.text;
    }
}

TEST(DecimalMarkHint, OnlyForACommaTypedValue)
{
    // The hint brings its own leading blank and is otherwise empty, so it can be appended to a
    // message unconditionally.
    EXPECT_EQ(decimal_mark_hint("0,4"), " (the decimal mark is a point)");
    EXPECT_EQ(decimal_mark_hint("0.4"), "");
    EXPECT_EQ(decimal_mark_hint("abc"), "");
}
