/*
 * Checks how the console reads typed answers and shows results, and how output files are opened. A
 * Dialogue holds the typed text and captures both output streams; the prompts take their answers
 * from that text in turn, so the order of the calls matters, and rest() shows what a prompt left
 * unread. The central rule is that an answer takes its own word or line, and a refused number
 * takes the rest of its line with it. One test runs the whole program to show that digits set by
 * one task do not reach the next.
 */
#include "console/console.h"
#include "console/output_file.h"

#include "companions/companions.h"
#include "support/dialogue.h"
#include "app/menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const not_a_number = " ERROR - that is not a number, please type it again \n";
const char* const decimal_point_hint = "         the decimal mark is a point: 22.86, not 22,86 \n";

}  // namespace

TEST(ConsoleNumbers, ReadsOneWordAndLeavesWhatFollowsItPending)
{
    // A reading skips white space before the word and stops right after it. The separator stays
    // pending, even a carriage return, so the next prompt decides what to do with it.
    struct Case {
        const char* typed;
        double value;
        const char* pending;
    } cases[] = {
        {"10368\n", 10368, "\n"},
        {"  \t\n\n 22.86 10.16\n", 22.86, " 10.16\n"},
        {"-3.5e2\tx", -350, "\tx"},
        {"22.86\r\n", 22.86, "\r\n"},
        {"+.5", 0.5, ""},
        {"+5 ", 5, " "},
        {"7.", 7, ""},
        {"1E3\n", 1000, "\n"},
        {"1e-308\n", 1e-308, "\n"},
        {"1e308\n", 1e308, "\n"},
        {"1e-400\n", 0, "\n"},  // below the smallest double: taken as 0
    };
    for (const Case& c : cases) {
        Dialogue d(c.typed);
        EXPECT_EQ(d.con().ask_double("? "), c.value) << c.typed;
        EXPECT_EQ(d.rest(), c.pending) << c.typed;
        EXPECT_EQ(d.out.str(), "? ") << c.typed;
    }
    Dialogue d("-0\n");
    // -0 compares equal to 0, so the sign has to be tested by itself.
    EXPECT_TRUE(std::signbit(d.con().ask_double("")));
}

// A number glued to other text is refused at the prompt where it was typed,
// with the rest of its line; none of it reaches the next prompt.
TEST(ConsoleNumbers, GluedAnswersAreRefusedAtTheirOwnPrompt)
{
    // comma marks the words that get the decimal point hint: those that become a number when their
    // one comma is read as a point. 22,86 does; 22.86,10.16 and 1,000,000 would still hold two
    // marks and get the plain error.
    struct Case {
        const char* glued;
        bool comma;
    } cases[] = {
        {"22,86", true}, {"1,5", true}, {",5", true}, {"1,5e3", true}, {"22.86.5", false},
        {"0.4in", false}, {"10368MHz", false}, {"1.5x", false}, {"12abc", false},
        {"0x10", false}, {"1e5e", false}, {"--5", false}, {"5-", false}, {"1e2.5", false},
        {"22.86,10.16", false}, {"1,000,000", false}, {"1e", false}, {"nan", false},
        {"22.86\x01", false},
    };
    for (const Case& c : cases) {
        // The glued word stands second on its line: the first word answers
        // the first prompt, the glued one is refused at the second with the
        // rest of its line, and the second prompt takes the next line.
        Dialogue d(std::string("10368 ") + c.glued + " 10.16\n22.86 10.16\n");
        EXPECT_EQ(d.con().ask_double("Frequency: "), 10368) << c.glued;
        EXPECT_EQ(d.con().ask_double("H: "), 22.86) << c.glued;
        EXPECT_EQ(d.con().ask_double("E: "), 10.16) << c.glued;
        std::string hint = c.comma ? decimal_point_hint : "";
        // The repeated H: is the second prompt asking again after its refusal. E: then finds 10.16
        // on the new line; the 10.16 behind the glued word is gone.
        EXPECT_EQ(d.out.str(), "Frequency: H: " + (not_a_number + hint) + "H: E: ") << c.glued;
        EXPECT_EQ(d.rest(), "\n") << c.glued;

        Dialogue f(std::string(c.glued) + "\n0.5\n");
        EXPECT_EQ(f.con().ask_float("f: "), 0.5f) << c.glued;
        EXPECT_EQ(f.out.str(), "f: " + (not_a_number + hint) + "f: ") << c.glued;

        Dialogue i(std::string(c.glued) + "\n-7\n");
        // The hint depends on the typed text, not on the type asked for: 22,86 gets it here too,
        // though 22.86 would be no whole number.
        EXPECT_EQ(i.con().ask_int16("i: "), -7) << c.glued;
        EXPECT_EQ(i.out.str(), "i: " + (not_a_number + hint) + "i: ") << c.glued;
    }
}

TEST(ConsoleNumbers, CleanAnswersSeparatedByWhiteSpaceShareALine)
{
    // Tab, carriage return and form feed separate answers just as blanks do. The prompts are
    // empty, so the empty output at the end proves that no error was shown.
    Dialogue d("10368 22.86\t10.16\r\n 20 +5 -0\f1e3\n");
    EXPECT_EQ(d.con().ask_double(""), 10368);
    EXPECT_EQ(d.con().ask_double(""), 22.86);
    EXPECT_EQ(d.con().ask_float(""), 10.16f);
    EXPECT_EQ(d.con().ask_int16(""), 20);
    EXPECT_EQ(d.con().ask_int16(""), 5);
    EXPECT_EQ(d.con().ask_int16(""), 0);
    EXPECT_EQ(d.con().ask_double(""), 1000);
    EXPECT_EQ(d.rest(), "\n");
    EXPECT_EQ(d.out.str(), "");
}

TEST(ConsoleNumbers, AWordLongerThanAnyAnswerIsNoNumber)
{
    // Exactly max_text characters: two for "1." and the rest zeros. The second word is one zero
    // longer and is refused for its length, although its value is 1 as well; the x goes with its
    // line and 5 answers.
    std::string one = "1." + std::string(Console::max_text - 2, '0');
    Dialogue d(one + " " + one + "0 x\n5\n");
    EXPECT_EQ(d.con().ask_double(""), 1);
    EXPECT_EQ(d.con().ask_double(""), 5);
    EXPECT_EQ(d.out.str(), not_a_number);
}

TEST(ConsoleNumbers, RefusesWhatIsNotANumberDropsTheLineAndAsksAgain)
{
    // Overflow is refused, unlike the underflow of 1e-400, which is taken as 0. In the last entry
    // the 5 is a valid number but is dropped with the refused word's line, so 42 is the answer.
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

    Dialogue f("2.5\n32767 -32768 32768\n12\n");
    // Both ends of the 16-bit range are accepted. The first prompt drops the line of 2.5 and takes
    // 32767 from the next; the third refuses 32768 and goes on to 12.
    EXPECT_EQ(f.con().ask_int16(""), 32767);  // 2.5 is no whole number
    EXPECT_EQ(f.con().ask_int16(""), -32768);
    EXPECT_EQ(f.con().ask_int16(""), 12);     // 32768 does not fit 16 bits
}

TEST(ConsoleNumbers, EndOfInputIsNeverAnsweredByRepeating)
{
    // After the refusal of abc there is nothing left to read. The exception ends the asking, which
    // would otherwise repeat without end.
    for (const char* typed : {"", "   \n\n", "abc"}) {
        Dialogue d(typed);
        EXPECT_THROW(d.con().ask_double("? "), EndOfInput) << typed;
    }
}

TEST(ConsoleAnswers, FirstCharacterOfTheNextWordUpperCased)
{
    Dialogue d("\n  yes y 0.5 No x\n");
    // The whole word is consumed, not just its first letter: if "es" stayed pending, the next
    // question would see E and count as no.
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
    EXPECT_EQ(d.con().ask_file_name("File: "), "horn.PS");
    // ask_line keeps the leading blank and leaves the newline pending. Each discard_line removes
    // one such newline; without the first, the empty line could not be told from the end of the
    // line before.
    EXPECT_EQ(d.con().ask_line("Line: "), " rest of line");
    d.con().discard_line();
    EXPECT_EQ(d.con().ask_line(""), "");  // an empty line is an empty answer
    d.con().discard_line();
    EXPECT_EQ(d.con().ask_file_name(""), "next");
    EXPECT_EQ(d.out.str(), "File: Line: ");
}

TEST(ConsoleText, LongLinesAndWordsAreBounded)
{
    std::string long_text(1030, 'a');
    Dialogue d(std::string(1023, 'd') + "spill.PS\n" + long_text + " w\n");
    // The line is cut at 1023 characters and spill.PS is thrown away, so the next prompt starts on
    // the following line.
    EXPECT_EQ(d.con().ask_line(""), std::string(1023, 'd'));
    // The rest of a long line is no answer to the next prompt.
    std::string word = d.con().ask_file_name("");
    EXPECT_GT(word.size(), Console::max_text);  // marked too long, consumed whole
    EXPECT_EQ(d.con().ask_file_name(""), "w");
}

// A name in double quotes is read to its closing quote, blanks and all,
// and the quotes are no part of it; what follows answers the next prompt.
TEST(ConsoleText, QuotedFileNames)
{
    // Without a closing quote the name ends at the line end, carriage return excluded. After a
    // closing quote reading stops at once, so a glued c is left for the next prompt. A quote
    // inside an unquoted word is an ordinary character.
    const struct {
        const char* typed;
        const char* name;
        const char* next;  // the line that the next prompt gets
    } cases[] = {
        {"\"C:\\t\\My Files\\h.PS\"\n", "C:\\t\\My Files\\h.PS", ""},
        {"  \"my horn.PS\" c\n", "my horn.PS", " c"},
        {"\"C:\\t\\sub\\q.PS\"\r\n", "C:\\t\\sub\\q.PS", "\r"},
        {"\"open quote.PS\r\nnext\n", "open quote.PS", ""},
        {"\"\" x\n", "", " x"},
        {"\"a b\"c\n", "a b", "c"},
        {"plain\"quote.PS rest\n", "plain\"quote.PS", " rest"},
        {"h\xc3\xb6rn.PS\n", "h\xc3\xb6rn.PS", ""},
    };
    for (const auto& c : cases) {
        Dialogue d(c.typed);
        EXPECT_EQ(d.con().ask_file_name(""), c.name) << c.typed;
        EXPECT_EQ(d.con().ask_line(""), c.next) << c.typed;
    }
}

TEST(ConsoleText, LongQuotedNameIsConsumedWholeAndMarkedTooLong)
{
    Dialogue d("\"" + std::string(1030, 'a') + " b\" w\n");
    std::string name = d.con().ask_file_name("");
    // One character over the limit is kept as the mark of a name that is too long; the rest is
    // read up to the closing quote, so w comes next.
    EXPECT_EQ(name.size(), Console::max_text + 1);
    EXPECT_EQ(d.con().ask_file_name(""), "w");
}

TEST(ConsoleText, StartupPauseTakesAnyCharacter)
{
    Dialogue d("\nq");
    // take_char skips nothing: the newline itself is the answer.
    EXPECT_EQ(d.con().take_char(), '\n');
    EXPECT_EQ(d.con().next_key(), 'q');
    EXPECT_THROW(d.con().take_char(), EndOfInput);
}

TEST(ConsoleOutput, DigitsAreStickyAndGeneralFormat)
{
    Dialogue d("");
    d.con().digits(3);
    // One digits call governs all five numbers. Three significant digits without trailing zeros
    // turn 2.50 into 2.5 and 0.000123456 into 0.000123.
    d.con().out << 2.50 << " " << 100.0 << " " << 2e5 << " " << 1e-5 << " " << 0.000123456;
    EXPECT_EQ(d.out.str(), "2.5 100 2e+05 1e-05 0.000123");
}

TEST(ConsoleOutput, StartingDigitsOnBothStreams)
{
    Dialogue d("");
    EXPECT_EQ(d.out.precision(), Console::first_digits);
    // The precisions are set apart, 2 and 3, so that the reset has to reach both streams to pass.
    d.con().digits(2);
    d.err.precision(3);
    d.con().starting_digits();
    EXPECT_EQ(d.out.precision(), 6);
    EXPECT_EQ(d.err.precision(), 6);
}

// M leaves the console at 2 digits; the feedhorn after it must show the
// same lines as a feedhorn run first (33.0616 mm, not 33 mm).
TEST(ConsoleOutput, AMenuTaskShowsTheSameLinesWhateverRanBeforeIt)
{
    // Each script is a menu letter, that task's answers and a final c, after which the menu stands
    // again. A task that asks one question more or less needs its script changed.
    const std::string m = "m\n10368\n15\n20\n5\n3\n300\n5\n5\n300\n-3\n0\n0\n-300\n300\n5\n-1\n300\nc\n";
    const std::string f = "f\n10368\n22.86 10.16\n0.6\nn\nn\nc\n";
    // The text of each task, between the menus around it.
    auto tasks = [](const std::string& typed) {
        Dialogue d("\n" + typed + "q\n");
        EXPECT_EQ(run_program(CompanionOptions{}), 0);
        std::vector<std::string> parts;
        // The last line of the menu marks the cuts. Two tasks and the quit show the menu three
        // times, hence three parts; the third holds what follows the last menu.
        const std::string menu_end = "   Quit\n";
        std::string all = d.out.str();
        for (auto at = all.find(menu_end); at != std::string::npos;) {
            // Searching from at + 1 steps past the mark just found. When none follows, the part
            // runs to the end of the text and the loop stops.
            auto next = all.find(menu_end, at + 1);
            parts.push_back(all.substr(at, next == std::string::npos ? next : next - at));
            at = next;
        }
        return parts;
    };
    auto first = tasks(f + f);
    auto after = tasks(m + f);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(first[0].find("   H aperture = 33.0616  mm.  \n"), std::string::npos);
    EXPECT_NE(after[0].find("Aperture efficiency = 35 %"), std::string::npos);  // 2 digits
    EXPECT_EQ(after[1], first[0]);
    EXPECT_EQ(first[1], first[0]);
}

TEST(ConsoleOutput, ErrorStreamIsTiedToTheConsole)
{
    Dialogue d("");
    // A tied stream flushes the other before it writes, so a prompt appears ahead of the error
    // that follows it.
    EXPECT_EQ(d.err.tie(), &d.out);
}

TEST(ConsoleFiles, MissingFolderOrOverlongNameIsReportedNotCreated)
{
    Dialogue d("");
    OutputFile f;
    EXPECT_FALSE(open_output(f, "no-such-folder/x.txt"));
    EXPECT_EQ(d.err.str(), "Cannot open output file for output");
    OutputFile g;
    EXPECT_FALSE(open_output(g, std::string(1024, 'n')));
    OutputFile h;
    std::string name = testing::TempDir() + "console_test_out.txt";
    EXPECT_TRUE(open_output(h, name));
    // Opening alone does not finish a file: commit_output reports success separately, and the file
    // is removed after it.
    EXPECT_TRUE(commit_output(h));
    std::remove(name.c_str());
}
