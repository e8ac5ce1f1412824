/*
 * Feeds typed text to a Console through a Dialogue and checks what the ask functions return, print
 * and leave unread. Calls on one Dialogue consume the same input in turn, so their order is part
 * of each case. A refused answer drops its line and prompts again, while running out of input
 * throws EndOfInput.
 */
#include "shell/console.h"
#include "shell/dialogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

TEST(ConsoleNumbers, ReadsTheCharactersOfOneNumberAndLeavesTheRestPending)
{
    // Reading stops at the first character that cannot continue the number: "-3.5e2x" gives -350
    // and leaves "x". 1e-308 is below the smallest normal double, yet must be accepted, unlike an
    // overflow.
    struct Case {
        const char* typed;
        double value;
        const char* pending;
    } cases[] = {
        {"10368\n", 10368, "\n"},
        {"  \t\n\n 22.86 10.16\n", 22.86, " 10.16\n"},
        {"-3.5e2x", -350, "x"},
        {"+.5", 0.5, ""},
        {"7.", 7, ""},
        {"1e-308\n", 1e-308, "\n"},
        {"1e308\n", 1e308, "\n"},
        {"12abc", 12, "abc"},
    };
    for (const Case& c : cases) {
        Dialogue d(c.typed);
        EXPECT_EQ(d.con().ask_double("? "), c.value) << c.typed;
        EXPECT_EQ(d.rest(), c.pending) << c.typed;
        // A single prompt shows that nothing was refused on the way.
        EXPECT_EQ(d.out.str(), "? ") << c.typed;
    }
}

TEST(ConsoleNumbers, RefusesWhatIsNotANumberDropsTheLineAndAsksAgain)
{
    // An unfinished exponent such as "1e" is refused, not read as 1. In the last entry the 5 must
    // go with its line, or it would be returned in place of 42.
    const char* bad[] = {"abc def\n", "-\n", ".\n", "1e\n", "1e+\n", "nan\n", "inf\n", "1e999\n", "-1e400 5\n"};
    for (const char* typed : bad) {
        Dialogue d(std::string(typed) + "42 next");
        EXPECT_EQ(d.con().ask_double("Gain: "), 42) << typed;
        std::string shown = d.out.str();
        EXPECT_EQ(shown.substr(0, 6), "Gain: ") << typed;
        EXPECT_NE(shown.find(" ERROR - "), std::string::npos) << typed;
        EXPECT_EQ(shown.substr(shown.size() - 6), "Gain: ") << typed;
        EXPECT_EQ(d.rest(), " next") << typed;
    }
}

TEST(ConsoleNumbers, SinglePrecisionAndSixteenBitWidths)
{
    Dialogue d("0.1 1e39 2.5 32767 -32768 32768 7\n");
    EXPECT_EQ(d.con().ask_float(""), 0.1f);
    // 1e39 does not fit a float and is refused with the rest of its line.
    Dialogue e("1e39\n3.25\n");
    EXPECT_EQ(e.con().ask_float(""), 3.25f);
    EXPECT_NE(e.out.str().find(" ERROR - "), std::string::npos);

    // Each refusal costs a line, so the breaks matter: 2.5 takes only its own line, and 32768 ends
    // the second, leaving 12.
    Dialogue f("2.5\n32767 -32768 32768\n12\n");
    EXPECT_EQ(f.con().ask_int16(""), 32767);  // 2.5 is no whole number
    EXPECT_EQ(f.con().ask_int16(""), -32768);
    EXPECT_EQ(f.con().ask_int16(""), 12);     // 32768 does not fit 16 bits
}

TEST(ConsoleNumbers, EndOfInputIsNeverAnsweredByRepeating)
{
    // "abc" is refused first; the retry then finds no input and must throw, not loop.
    for (const char* typed : {"", "   \n\n", "abc"}) {
        Dialogue d(typed);
        EXPECT_THROW(d.con().ask_double("? "), EndOfInput) << typed;
    }
}

TEST(ConsoleAnswers, FirstCharacterOfTheNextWordUpperCased)
{
    // An answer consumes its whole word; otherwise the "es" of "yes" would answer the next
    // question.
    Dialogue d("\n  yes y 0.5 No x\n");
    EXPECT_EQ(d.con().ask_answer(""), 'Y');
    EXPECT_TRUE(d.con().ask_yes(""));
    EXPECT_EQ(d.con().ask_double(""), 0.5);
    EXPECT_FALSE(d.con().ask_yes(""));
    EXPECT_EQ(d.con().ask_answer(""), 'X');
    EXPECT_THROW(d.con().ask_answer(""), EndOfInput);
}

TEST(ConsoleText, WordsAndLines)
{
    Dialogue d("  horn.PS rest of line\n\nnext");
    EXPECT_EQ(d.con().ask_word("File: "), "horn.PS");
    EXPECT_EQ(d.con().ask_line("Line: "), " rest of line");
    // ask_line leaves the newline pending, so it must be discarded before the next line is read.
    d.con().discard_line();
    EXPECT_EQ(d.con().ask_line(""), "");  // an empty line is an empty answer
    d.con().discard_line();
    EXPECT_EQ(d.con().ask_word(""), "next");
    EXPECT_EQ(d.out.str(), "File: Line: ");
}

TEST(ConsoleText, LongLinesAndWordsAreBounded)
{
    std::string long_text(1030, 'a');
    // An overlong line is split at 1023 characters, but an overlong word is consumed to its end,
    // so "w" comes next.
    Dialogue d(std::string(1023, 'd') + "tail\n" + long_text + " w\n");
    EXPECT_EQ(d.con().ask_line(""), std::string(1023, 'd'));
    EXPECT_EQ(d.con().ask_word(""), "tail");  // the rest of the line stays pending
    std::string word = d.con().ask_word("");
    EXPECT_GT(word.size(), Console::max_text);  // marked too long, consumed whole
    EXPECT_EQ(d.con().ask_word(""), "w");
}

TEST(ConsoleText, StartupPauseTakesAnyCharacter)
{
    Dialogue d("\nq");
    EXPECT_EQ(d.con().take_char(), '\n');
    EXPECT_EQ(d.con().next_key(), 'q');
    EXPECT_THROW(d.con().take_char(), EndOfInput);
}

TEST(ConsoleOutput, DigitsAreStickyAndGeneralFormat)
{
    Dialogue d("");
    d.con().digits(3);
    // Three significant digits, not decimals: 2e5 would need six, so it takes exponent form.
    d.con().out << 2.50 << " " << 100.0 << " " << 2e5 << " " << 1e-5 << " " << 0.000123456;
    EXPECT_EQ(d.out.str(), "2.5 100 2e+05 1e-05 0.000123");
}

TEST(ConsoleOutput, ErrorStreamIsTiedToTheConsole)
{
    Dialogue d("");
    // A tied stream flushes the console output before each error write, keeping prompts ahead of
    // messages.
    EXPECT_EQ(d.err.tie(), &d.out);
}

TEST(ConsoleFiles, MissingFolderOrOverlongNameIsReportedNotCreated)
{
    Dialogue d("");
    std::ofstream f;
    EXPECT_FALSE(open_output(f, "no-such-folder/x.txt"));
    EXPECT_EQ(d.err.str(), "Cannot open output file for output");
    std::ofstream g;
    EXPECT_FALSE(open_output(g, std::string(1024, 'n')));
    std::ofstream h;
    std::string name = testing::TempDir() + "console_test_out.txt";
    EXPECT_TRUE(open_output(h, name));
    std::remove(name.c_str());
}
