// The command line of the real program: --help, -h and --version answer on
// standard output with status 0, anything else gets the usage on the error
// stream and status 2, and no argument runs the interactive program. The
// version is the project's, and the man page and the README state the same.
// Beside it, what each command's own words accept and refuse.
#include "feeds/feed_command.h"
#include "fullwave/simulate_command.h"
#include "launchers/launcher_command.h"
#include "pattern/pattern_command.h"
#include "survey/survey_command.h"

#include "support/dialogue.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// QUELMIR_TEST_DATA has to expand to a string literal naming a folder directly below the source
// root, because one step up from it must reach README.md and doc/. Only the last test of this file
// reads through this path, and the paths it builds stay relative if the macro's own path is.
const std::string source_root = std::string(QUELMIR_TEST_DATA) + "/..";

// Each flag gets a run of its own. The two streams are checked apart: the error stream must be
// exactly empty, while standard output is searched for fragments, so the help may be reworded
// around them without breaking the test.
TEST(CommandLine, HelpIsAShortUsageOnStandardOutput)
{
    // The program runs with this folder as its place to work, not in the source tree. Every test
    // here that takes a TempFolder gives it a label no other test of the file uses.
    TempFolder temp("help");
    const std::string& folder = temp.path;
    // The flag goes into every failure message below, since the same checks run for both spellings
    // and a bare failure would not say which one broke.
    for (const char* flag : {"--help", "-h"}) {
        ProgramRun r = run_quelmir(flag, folder);
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_EQ(r.err, "") << flag;
        // The first fragment ends in a newline, so the usage line must stop right after [--dxf]; a
        // third switch added to that line breaks the test. The other fragments may stand anywhere
        // in the text, in any order. With EXPECT and not ASSERT, one run reports each fragment
        // that is missing, not just the first.
        for (const char* says : {"Usage: quelmir [--svg] [--dxf]\n", "interactive", "NAME.pdf", "--svg", "--dxf", "piped in", "man quelmir", "quelmir pattern FILE",
                                 "--fd F", "--dual-mode", "--table", "-o PLOT", "--inches", "--diameter L"})
            EXPECT_NE(r.out.find(says), std::string::npos) << flag << " does not say " << says;
    }
}

// The help of one command reached through the real program, so this also covers the way from the
// first word, pattern, to that command. The table further down calls the command functions
// directly and does not pass that way.
TEST(CommandLine, PatternHasItsOwnHelp)
{
    TempFolder temp("pattern_help");
    // Each entry is a whole argument line, two words in one string, where the help test above
    // passes one word.
    for (const char* flag : {"pattern --help", "pattern -h"}) {
        ProgramRun r = run_quelmir(flag, temp.path);
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_EQ(r.err, "") << flag;
        // Only the usage line is looked for. It tells this help from a refusal, together with the
        // status of 0 and the empty error stream: a refused line has status 2 and writes its
        // message to the other stream.
        EXPECT_NE(r.out.find("quelmir pattern FILE [OPTION]..."), std::string::npos) << flag;
    }
}

// The macro QUELMIR_VERSION is what the program is held to here and what the man page and the
// README are held to in the last test, so the three cannot drift apart while both tests pass.
TEST(CommandLine, VersionIsTheProjectVersion)
{
    TempFolder temp("version");
    ProgramRun r = run_quelmir("--version", temp.path);
    EXPECT_EQ(r.status, 0);
    // Equality, not a search: nothing may stand before the name or after the version except the
    // one newline. The std::string around the first literal makes the + signs join strings, as two
    // bare literals cannot be added.
    EXPECT_EQ(r.out, std::string("quelmir ") + QUELMIR_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

// The refusal has three parts that a script could lean on: status 2, nothing on standard output,
// and an error stream that opens with the program's name and holds the full usage.
TEST(CommandLine, AnyOtherArgumentIsAUsageErrorWithStatus2)
{
    TempFolder temp("other");
    const std::string& folder = temp.path;
    // The help text is taken from the program itself, so the usage shown after an error has to be
    // the same text, and no copy needs keeping here. An empty text would be found in any string,
    // so the search below leans on the help test above, which shows that the output has content.
    ProgramRun help = run_quelmir("--help", folder);
    // The words cover near misses of each kind: an unknown switch, a known one with letters added,
    // the bare word help, a good flag with something after it, a flag given twice, two good flags
    // together, an empty word, and a menu letter. The last two show that --svg and --dxf admit
    // neither a stray word nor --help behind them.
    for (const char* args : {"-x", "--helpme", "help", "--version 2", "--help --version", "-h -h", "''", "q",
                             "--svg x", "--dxf --help"}) {
        // The reply "\nq\n" is the one that takes the interactive program to its end in the next
        // test. Should a word be accepted by mistake and the menu start, the program can still
        // quit, and the checks below report the wrong status and output.
        ProgramRun r = run_quelmir(args, folder, "\nq\n");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        // The 9 is the length of "quelmir: ", seven letters, the colon and the space. An error
        // text shorter than that is compared as far as it goes and gives a nonzero result, so an
        // empty stream fails here without an exception.
        EXPECT_EQ(r.err.compare(0, 9, "quelmir: "), 0) << args << ": " << r.err;
        // The search takes the usage at any position and the check above has fixed how the stream
        // begins, so the wording of the error line itself is left free in this test.
        EXPECT_NE(r.err.find(help.out), std::string::npos) << args << ": the usage follows the error line";
    }
}

// The counterpart of the refusals: the empty argument line must not be treated as an empty word,
// which the test above expects to be refused.
TEST(CommandLine, NoArgumentRunsTheInteractiveProgram)
{
    TempFolder temp("none");
    // The input holds an empty line for the opening pause and then q at the menu. Both are needed
    // for a normal end.
    ProgramRun r = run_quelmir("", temp.path, "\nq\n");
    EXPECT_EQ(r.status, 0);
    // The two texts come from different places in the session, the pause before the menu and the
    // menu's own prompt, so finding both shows that the empty line was read and the program went
    // on.
    EXPECT_NE(r.out.find("Hit <ENTER> key to continue"), std::string::npos);
    EXPECT_NE(r.out.find("Enter first letter for selection"), std::string::npos);
}

// Two runs through the horn dialogue: one with both switches, one with --svg alone. The second
// shows that a switch asks for its own kind of file and no other.
TEST(CommandLine, SvgAndDxfRunTheInteractiveProgramWithCutterFiles)
{
    TempFolder temp("cutters");
    // The replies are typed blind, in the order in which the program asks. A question added,
    // dropped or moved in the dialogue shifts every later reply to the wrong question, so such a
    // change has to be followed here and in the second run's input below. The reply h15.PS also
    // sets the names of the companion files: the report expected below speaks of h15.pdf, h15.svg
    // and h15.dxf.
    const std::string horn = "\nh\n10368\n22.86 10.16\n15\nn\ny\nWR-90\nh15.PS\nc\nq\n";
    // Here --dxf is given twice and before --svg, and the run is still accepted, unlike the
    // doubled -h refused above. The report names h15.svg before h15.dxf all the same, so its order
    // does not follow the order of the switches.
    ProgramRun r = run_quelmir("--dxf --svg --dxf", temp.path, horn);
    EXPECT_EQ(r.status, 0);
    // The match runs from the leading space to the newline, trailing space included, so the end of
    // the sentence is fixed: nothing may follow the two cutter files. The page count of 2 comes
    // from the dimensions typed in, and changing those can change this text.
    EXPECT_NE(r.out.find(" The template's 2 pages fit a sheet of A4 each: h15.pdf prints them at 100 %; for a cutter h15.svg and h15.dxf \n"),
              std::string::npos)
        << r.out;
    // The same folder and the same dimensions serve again, but the template is named h2 in place
    // of h15. The files of the first run still lie in the folder, and only a new name lets the
    // checks below tell what this run wrote.
    r = run_quelmir("--svg", temp.path, "\nh\n10368\n22.86 10.16\n15\nn\ny\nWR-90\nh2.PS\nc\nq\n");
    // The newline straight after "h2.svg " shows that no second file is named, which a search for
    // the file name alone would let pass.
    EXPECT_NE(r.out.find("h2.pdf prints them at 100 %; for a cutter h2.svg \n"), std::string::npos) << r.out;
    // Opening for reading is used as a test for existence: a stream on a missing file is simply
    // not open. The contents are not looked at.
    EXPECT_TRUE(std::ifstream(temp.path + "/h2.svg").is_open());
    // This holds only because no earlier run used the name h2; a check for h15.dxf would find the
    // first run's file.
    EXPECT_FALSE(std::ifstream(temp.path + "/h2.dxf").is_open());
}

// The cutter switches belong to the interactive program and do not combine with a command in front
// of which they stand. A command that draws cutter files has its own --svg and --dxf after its
// name, as the feed and launcher lines of the table below show.
TEST(CommandLine, SvgAndDxfTakeNothingElse)
{
    TempFolder temp("cutters_else");
    // The words pattern h.PS would be a fair command line by themselves, so it is the leading
    // --svg that causes the refusal. The input again lets the interactive program end if it should
    // start after all.
    ProgramRun r = run_quelmir("--svg pattern h.PS", temp.path, "\nq\n");
    EXPECT_EQ(r.status, 2);
    // Only the first line is compared, because the usage follows it. Without any newline find
    // gives npos, and substr then returns the whole text, so the comparison still works.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "quelmir: --svg takes no other argument than --svg and --dxf");
}

// A command's words, spaces apart, '' for an empty word.
std::vector<std::string> words_of(const std::string& line)
{
    // The words come out in the order of the line, the command's name first. An empty or blank
    // line gives an empty list.
    std::vector<std::string> words;
    std::istringstream in(line);
    // Reading with >> skips runs of blanks and can never produce an empty word, which is why the
    // tables need a mark for one. The mark counts only when it is the whole word: "feed --mesh ''"
    // gives feed, --mesh and an empty string, whereas quotes inside a longer word are kept as they
    // are. A word with a blank in it cannot be written.
    for (std::string w; in >> w;)
        words.push_back(w == "''" ? "" : w);
    return words;
}

// What the table compares for each line. The rest of the error stream and everything on standard
// output are left out of the comparison.
struct CommandRun {
    // No row of the table expects -1, so a result that was never filled in cannot pass for a real
    // one.
    int status = -1;
    std::string first_error_line;
};

// One of the five commands run in this process: its status and the first
// line it wrote to the error stream. --verify finds openEMS "there", and
// is never run: every line here stops before a run.
CommandRun run_command(const std::string& line)
{
    // The line must hold at least one word, because front() below has no meaning on an empty list.
    std::vector<std::string> words = words_of(line);
    // A copy, not a reference: the erase on the next line moves the remaining words down, and a
    // reference to the first place would then read the first option in place of the command.
    const std::string command = words.front();
    // The command functions expect only what follows the command's name, as the program would hand
    // it on. For a bare "pattern" this leaves an empty list, which is itself a case of the table.
    words.erase(words.begin());
    // The Dialogue has to exist before the command runs, since the error text is read from its err
    // afterwards. A new one for each call keeps one line's messages out of the next line's.
    Dialogue d;
    FullWaveChecker checker;
    // The answer does not depend on the machine, so the feed lines with --verify come out the same
    // whether openEMS is installed or not.
    checker.available = [] { return true; };
    checker.run = [](const std::vector<std::string>&, std::string&) {
        // ADD_FAILURE marks the test as failed and carries on, so it can be used in a function
        // that returns a value, where the fatal macros cannot. The 1 returned then lets the
        // command finish by itself as after an unsuccessful run.
        ADD_FAILURE() << "a full-wave run was started";
        return 1;
    };
    CommandRun r;
    // Exactly one branch is evaluated, so one command runs per call. Only feed is given the
    // checker; it receives the address of a local, which lives until this function returns. A
    // command's name that matches no branch gives -1 and runs nothing, so a misspelt row fails
    // instead of passing unnoticed. A sixth command needs a branch here before it can have rows in
    // the table.
    r.status = command == "pattern"    ? pattern_command(words, Paper::a4)
               : command == "feed"     ? feed_command(words, CompanionOptions{}, &checker)
               : command == "simulate" ? simulate_command(words, Paper::a4)
               : command == "survey"   ? survey_command(words)
               : command == "launcher" ? launcher_command(words, CompanionOptions{})
                                       : -1;
    // The text is copied into a named string so that the position found below and the part cut out
    // belong to the same object.
    std::string err = d.err.str();
    // The newline itself is left out, which is why the expected texts of the table have none. A
    // text without a newline is taken whole, and a silent command gives an empty string, which no
    // row expects.
    r.first_error_line = err.substr(0, err.find('\n'));
    return r;
}

// Every spelling the five commands take and every usage error they give,
// with its status, word for word: a value glued with '=' or in the next
// word, the empty value, the number with a comma or out of range, the
// switch given a value, the stray word, '-', and the checks of what goes
// with what. A line the words accept stops at the first check of its
// data (an unreadable file, a frequency below 0), which shows that they
// were taken. An option given twice is taken, the last one standing.
TEST(CommandLine, EachCommandsWordsAcceptAndRefuseAsBefore)
{
    // Nothing is put into this folder by the test, so the files named in the table do not exist in
    // it. The rows that expect "cannot read" depend on that.
    TempFolder temp("words");
    // The old folder has to be noted before the change, as the process keeps no record of it.
    const std::string here = std::filesystem::current_path().string();
    // The commands run inside this process and look up relative names such as nofile.PS or s.txt
    // from the current folder. Without the change, a file of that name lying where the tests are
    // started could alter a result.
    std::filesystem::current_path(temp.path);
    // Each row is one command line with the outcome it must have. When two things are wrong with a
    // line, the row also fixes which is told first: "pattern --inches --mm --diameter 600" reports
    // the missing --fd, not the clash of units. Reordering the checks in a command therefore
    // breaks rows even if each check still works. Ranges are tried at both sides of the limit:
    // --struts 17 is refused for its value, while --struts 16 gets past that and stops at the
    // missing dish.
    const struct {
        // The line starts with the command's name. A value may begin with a minus sign even as a
        // separate word: "feed --freq 10368 --freq -5 --diameter 600 --fd 0.4" reads -5 as the
        // second frequency. It also shows which one stands, since 10368 would not have been
        // stopped as not above 0.
        const char* line;
        // A 2 means that the words were refused, a 1 that they were accepted and the data then
        // failed. So "launcher --freq -5 --guide-dia 20 --pin-dia 1" gives 1 for its frequency,
        // but with both --connector and --pin-dia the same frequency gives 2, because what goes
        // with what is checked first.
        int status;
        // The wording differs between commands, and a row holds its own command's version. Feed,
        // survey and launcher point to their own help, pattern and simulate to the general one. An
        // empty word or '-' is an error of its own in the first three; in the other two '-' is a
        // file name, and an empty word counts as no file, so "pattern '' b.PS" goes on to b.PS.
        // Texts with status 1 carry no pointer to the help.
        const char* first_error_line;
    } cases[] = {
        // pattern
        {"pattern --help x.PS", 2, "quelmir pattern: --help goes alone: quelmir pattern --help (see quelmir --help)"},
        {"pattern x.PS -h", 2, "quelmir pattern: -h goes alone: quelmir pattern --help (see quelmir --help)"},
        {"pattern --help=1", 2, "quelmir pattern: --help goes alone: quelmir pattern --help (see quelmir --help)"},
        {"pattern --inches=1", 2, "quelmir pattern: --inches takes no value (see quelmir --help)"},
        {"pattern --mm=x", 2, "quelmir pattern: --mm takes no value (see quelmir --help)"},
        {"pattern --dual-mode=", 2, "quelmir pattern: --dual-mode takes no value (see quelmir --help)"},
        {"pattern --table=yes", 2, "quelmir pattern: --table takes no value (see quelmir --help)"},
        {"pattern --fd", 2, "quelmir pattern: --fd needs a value (see quelmir --help)"},
        {"pattern --fd=", 2, "quelmir pattern: --fd takes a number, not '' (see quelmir --help)"},
        {"pattern --fd abc", 2, "quelmir pattern: --fd takes a number, not 'abc' (see quelmir --help)"},
        {"pattern --fd 0,45", 2, "quelmir pattern: --fd takes a number, not '0,45' (the decimal mark is a point) (see quelmir --help)"},
        {"pattern --fd 1e999", 2, "quelmir pattern: --fd takes a number, not '1e999' (out of range: beyond 1.8e308 or nearer 0 than 2.2e-308) (see quelmir --help)"},
        {"pattern --fd 1e-320", 2, "quelmir pattern: --fd takes a number, not '1e-320' (out of range: beyond 1.8e308 or nearer 0 than 2.2e-308) (see quelmir --help)"},
        {"pattern --fd=nan", 2, "quelmir pattern: --fd takes a number, not 'nan' (see quelmir --help)"},
        {"pattern --freq", 2, "quelmir pattern: --freq needs a value (see quelmir --help)"},
        {"pattern --guide-h x", 2, "quelmir pattern: --guide-h takes a number, not 'x' (see quelmir --help)"},
        {"pattern --straight 1,5", 2, "quelmir pattern: --straight takes a number, not '1,5' (the decimal mark is a point) (see quelmir --help)"},
        {"pattern --aim 1e400", 2, "quelmir pattern: --aim takes a number, not '1e400' (out of range: beyond 1.8e308 or nearer 0 than 2.2e-308) (see quelmir --help)"},
        {"pattern -o", 2, "quelmir pattern: -o needs a value (see quelmir --help)"},
        {"pattern -o ''", 2, "quelmir pattern: -o needs a file name (see quelmir --help)"},
        {"pattern -o=x.ps", 2, "quelmir pattern: unknown option '-o=x.ps' (see quelmir --help)"},
        {"pattern --bogus", 2, "quelmir pattern: unknown option '--bogus' (see quelmir --help)"},
        {"pattern -x", 2, "quelmir pattern: unknown option '-x' (see quelmir --help)"},
        {"pattern -", 1, "quelmir pattern: cannot read -"},
        {"pattern ''", 2, "quelmir pattern: no horn: give a template file or the horn's dimensions (see quelmir --help)"},
        {"pattern a.PS b.PS", 2, "quelmir pattern: one template file at a time, not also 'b.PS' (see quelmir --help)"},
        {"pattern '' b.PS", 1, "quelmir pattern: cannot read b.PS"},
        {"pattern - b.PS", 2, "quelmir pattern: one template file at a time, not also 'b.PS' (see quelmir --help)"},
        {"pattern --diameter 600", 2, "quelmir pattern: --diameter needs --fd as well (see quelmir --help)"},
        {"pattern --inches --mm", 2, "quelmir pattern: --inches or --mm, not both (see quelmir --help)"},
        {"pattern --width 3", 2, "quelmir pattern: --width needs --focal as well (see quelmir --help)"},
        {"pattern --height 3", 2, "quelmir pattern: --height needs --focal as well (see quelmir --help)"},
        {"pattern --clearance 3", 2, "quelmir pattern: --clearance needs --focal as well (see quelmir --help)"},
        {"pattern --aim 3", 2, "quelmir pattern: --aim needs --focal as well (see quelmir --help)"},
        {"pattern --focal 3", 2, "quelmir pattern: --focal needs --width as well (see quelmir --help)"},
        {"pattern --focal 3 --width 4 --height 1 --clearance 2", 2, "quelmir pattern: --height or --clearance, not both (see quelmir --help)"},
        {"pattern --width 3 --diameter 600", 2, "quelmir pattern: --diameter needs --fd as well (see quelmir --help)"},
        {"pattern --inches --mm --diameter 600", 2, "quelmir pattern: --diameter needs --fd as well (see quelmir --help)"},
        {"pattern nofile.PS", 1, "quelmir pattern: cannot read nofile.PS"},
        {"pattern nofile.PS --fd=0.4 --diameter=600 --inches --table --dual-mode -o out.ps", 1, "quelmir pattern: cannot read nofile.PS"},
        {"pattern nofile.PS --freq 10368 --freq 12000", 2, "quelmir pattern: a template file gives the horn: --freq does not go with it (see quelmir --help)"},
        {"pattern nofile.PS --mm --inches", 2, "quelmir pattern: --inches or --mm, not both (see quelmir --help)"},
        {"pattern", 2, "quelmir pattern: no horn: give a template file or the horn's dimensions (see quelmir --help)"},
        {"pattern --freq=10368", 2, "quelmir pattern: give the waveguide and the mouth: --guide-h, --guide-e, --mouth-h, --mouth-e, or --guide-dia, --mouth-dia (see quelmir --help)"},
        {"pattern --freq -5", 2, "quelmir pattern: give the waveguide and the mouth: --guide-h, --guide-e, --mouth-h, --mouth-e, or --guide-dia, --mouth-dia (see quelmir --help)"},
        {"pattern --freq=-5", 2, "quelmir pattern: give the waveguide and the mouth: --guide-h, --guide-e, --mouth-h, --mouth-e, or --guide-dia, --mouth-dia (see quelmir --help)"},
        // feed
        {"feed --help --freq 1", 2, "quelmir feed: --help goes alone: quelmir feed --help (see quelmir feed --help)"},
        {"feed --freq 1 -h", 2, "quelmir feed: -h goes alone: quelmir feed --help (see quelmir feed --help)"},
        {"feed --help=x", 2, "quelmir feed: --help goes alone: quelmir feed --help (see quelmir feed --help)"},
        {"feed --inches=1", 2, "quelmir feed: --inches takes no value (see quelmir feed --help)"},
        {"feed --svg=1", 2, "quelmir feed: --svg takes no value (see quelmir feed --help)"},
        {"feed --dxf=", 2, "quelmir feed: --dxf takes no value (see quelmir feed --help)"},
        {"feed --verify=yes", 2, "quelmir feed: --verify takes no value (see quelmir feed --help)"},
        {"feed --freq", 2, "quelmir feed: --freq needs a value (see quelmir feed --help)"},
        {"feed --freq=", 2, "quelmir feed: --freq takes a number, not '' (see quelmir feed --help)"},
        {"feed --freq abc", 2, "quelmir feed: --freq takes a number, not 'abc' (see quelmir feed --help)"},
        {"feed --freq 10,368", 2, "quelmir feed: --freq takes a number, not '10,368' (the decimal mark is a point) (see quelmir feed --help)"},
        {"feed --freq 1e999", 2, "quelmir feed: --freq takes a number, not '1e999' (see quelmir feed --help)"},
        {"feed --freq=nan", 2, "quelmir feed: --freq takes a number, not 'nan' (see quelmir feed --help)"},
        {"feed --diameter 60cm", 2, "quelmir feed: --diameter takes a number, not '60cm' (see quelmir feed --help)"},
        {"feed --aim x", 2, "quelmir feed: --aim takes a number, not 'x' (see quelmir feed --help)"},
        {"feed --struts 2.5", 2, "quelmir feed: --struts takes a whole number from 1 to 16 (see quelmir feed --help)"},
        {"feed --struts 0", 2, "quelmir feed: --struts takes a whole number from 1 to 16 (see quelmir feed --help)"},
        {"feed --struts 17", 2, "quelmir feed: --struts takes a whole number from 1 to 16 (see quelmir feed --help)"},
        {"feed --struts 16", 2, "quelmir feed: no dish: give --diameter with --fd or --depth, or --focal and --width (see quelmir feed --help)"},
        {"feed --struts x", 2, "quelmir feed: --struts takes a number, not 'x' (see quelmir feed --help)"},
        {"feed --threads 0", 2, "quelmir feed: --threads takes a whole number from 1 to 256 (see quelmir feed --help)"},
        {"feed --threads 257", 2, "quelmir feed: --threads takes a whole number from 1 to 256 (see quelmir feed --help)"},
        {"feed --threads 1.5", 2, "quelmir feed: --threads takes a whole number from 1 to 256 (see quelmir feed --help)"},
        {"feed --threads x", 2, "quelmir feed: --threads takes a number, not 'x' (see quelmir feed --help)"},
        {"feed --mesh", 2, "quelmir feed: --mesh needs a value (see quelmir feed --help)"},
        {"feed --mesh ''", 2, "quelmir feed: --mesh is quick, normal or fine, not '' (see quelmir feed --help)"},
        {"feed --mesh coarse", 2, "quelmir feed: --mesh is quick, normal or fine, not 'coarse' (see quelmir feed --help)"},
        {"feed --mesh=Quick", 2, "quelmir feed: --mesh is quick, normal or fine, not 'Quick' (see quelmir feed --help)"},
        {"feed -o", 2, "quelmir feed: -o needs a value (see quelmir feed --help)"},
        {"feed -o ''", 2, "quelmir feed: -o needs a file name (see quelmir feed --help)"},
        {"feed -o=x", 2, "quelmir feed: unknown option '-o=x' (see quelmir feed --help)"},
        {"feed --survey", 2, "quelmir feed: --survey needs a value (see quelmir feed --help)"},
        {"feed --survey ''", 2, "quelmir feed: --survey needs a file name (see quelmir feed --help)"},
        {"feed --bogus", 2, "quelmir feed: unknown option '--bogus' (see quelmir feed --help)"},
        {"feed -x", 2, "quelmir feed: unknown option '-x' (see quelmir feed --help)"},
        {"feed -", 2, "quelmir feed: unknown option '-' (see quelmir feed --help)"},
        {"feed ''", 2, "quelmir feed: unexpected argument '' (see quelmir feed --help)"},
        {"feed stray", 2, "quelmir feed: unexpected argument 'stray' (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 stray", 2, "quelmir feed: unexpected argument 'stray' (see quelmir feed --help)"},
        {"feed --mesh quick", 2, "quelmir feed: --mesh and --threads go with --verify (see quelmir feed --help)"},
        {"feed --threads 2", 2, "quelmir feed: --mesh and --threads go with --verify (see quelmir feed --help)"},
        {"feed --mesh quick --threads 2 --verify", 2, "quelmir feed: no dish: give --diameter with --fd or --depth, or --focal and --width (see quelmir feed --help)"},
        {"feed --freq 10368", 2, "quelmir feed: no dish: give --diameter with --fd or --depth, or --focal and --width (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600", 2, "quelmir feed: a centre-fed dish needs --fd or --depth as well (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --depth 60", 2, "quelmir feed: --fd or --depth, not both (see quelmir feed --help)"},
        {"feed --freq 10368 --fd 0.4", 2, "quelmir feed: a centre-fed dish needs --diameter as well (see quelmir feed --help)"},
        {"feed --freq 10368 --depth 60", 2, "quelmir feed: a centre-fed dish needs --diameter as well (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --focal 3", 2, "quelmir feed: give a centre-fed dish (--diameter with --fd or --depth) or an offset one (--focal, --width), not both (see quelmir feed --help)"},
        {"feed --freq 10368 --focal 3", 2, "quelmir feed: an offset dish needs --width as well (see quelmir feed --help)"},
        {"feed --freq 10368 --width 3", 2, "quelmir feed: an offset dish needs --focal as well (see quelmir feed --help)"},
        {"feed --freq 10368 --focal 3 --width 4 --height 1 --clearance 2", 2, "quelmir feed: --height or --clearance, not both (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --aim 3", 2, "quelmir feed: --aim goes with an offset dish (--focal, --width) (see quelmir feed --help)"},
        {"feed --freq 10368 --focal 480 --width 600 --struts 3 --strut-width 5", 2, "quelmir feed: --struts go with a centre-fed dish: an offset dish's feed arm stays out of its beam (see quelmir feed --help)"},
        {"feed --freq 10368 --focal 480 --width 600 --strut-width 5", 2, "quelmir feed: --struts go with a centre-fed dish: an offset dish's feed arm stays out of its beam (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --struts 3", 2, "quelmir feed: --struts needs --strut-width L as well (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --strut-width 3", 2, "quelmir feed: --strut-width goes with --struts N (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --guide-h 22 --guide-dia 20", 2, "quelmir feed: a rectangular waveguide (--guide-h, --guide-e) or a circular one (--guide-dia), not both (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --guide-h 22", 2, "quelmir feed: a rectangular waveguide needs --guide-h and --guide-e (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --guide-e 10", 2, "quelmir feed: a rectangular waveguide needs --guide-h and --guide-e (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --sheet 1", 2, "quelmir feed: --sheet goes with -o NAME (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --large 3", 2, "quelmir feed: --large and --small go with --survey FILE (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --small 3", 2, "quelmir feed: --large and --small go with --survey FILE (see quelmir feed --help)"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --cross x.txt", 2, "quelmir feed: --cross goes with --survey FILE (see quelmir feed --help)"},
        {"feed --freq 10368 --survey d.txt --diameter 600 --cross x.txt", 2, "quelmir feed: --cross goes with an offset dish's --large and --small axes (see quelmir feed --help)"},
        {"feed --diameter 600 --fd 0.4", 2, "quelmir feed: --freq is needed (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --focal 3", 2, "quelmir feed: --survey gives the dish's --focal itself (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --width 3", 2, "quelmir feed: --survey gives the dish's --width itself (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --height 3", 2, "quelmir feed: --survey gives the dish's --height itself (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --clearance 3", 2, "quelmir feed: --survey gives the dish's --clearance itself (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --depth 3", 2, "quelmir feed: --survey gives the dish's --depth itself (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --fd 0.4", 2, "quelmir feed: --survey gives the dish's --fd itself (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --large 3 --small 2 --diameter 600", 2, "quelmir feed: --survey with --large and --small (an offset dish) or --diameter, not both (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --large 3", 2, "quelmir feed: --survey of an offset dish needs --small as well (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --small 3", 2, "quelmir feed: --survey of an offset dish needs --large as well (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368", 2, "quelmir feed: --survey needs the rim's --large and --small axes, or the --diameter (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --diameter 600 --aim 3", 2, "quelmir feed: --aim goes with an offset dish (see quelmir feed --help)"},
        {"feed --survey s.txt --freq 10368 --large 3 --small 2 --struts 3 --strut-width 3", 2, "quelmir feed: --struts go with a centre-fed dish: an offset dish's feed arm stays out of its beam (see quelmir feed --help)"},
        {"feed --survey s.txt --diameter 600", 2, "quelmir feed: --freq is needed (see quelmir feed --help)"},
        {"feed --survey=s.txt --freq=10368 --diameter=600", 1, "quelmir feed: cannot read s.txt"},
        {"feed --freq=-5 --diameter=600 --fd=0.4 --inches --guide-h=22 --guide-e=10 -o x --sheet=1 --svg --dxf", 1, "quelmir feed: the frequency must be above 0 MHz"},
        {"feed --freq=-5 --diameter=600 --fd=0.4 --struts=3 --strut-width=3 --verify --mesh=fine --threads=256", 1, "quelmir feed: the frequency must be above 0 MHz"},
        {"feed --freq -5 --focal=480 --width=600 --height=500 --aim=10 --guide-dia=20", 1, "quelmir feed: the frequency must be above 0 MHz"},
        {"feed --freq -5 --focal=480 --width=600 --clearance=-30", 1, "quelmir feed: the frequency must be above 0 MHz"},
        {"feed --freq -5 --diameter 600 --depth 60", 1, "quelmir feed: the frequency must be above 0 MHz"},
        {"feed --freq 10368 --freq -5 --diameter 600 --fd 0.4", 1, "quelmir feed: the frequency must be above 0 MHz"},
        {"feed --freq 10368 --diameter 600 --fd 0.4 --svg", 2, "quelmir feed: --svg and --dxf go with -o NAME (see quelmir feed --help)"},
        // simulate
        {"simulate --help x.PS", 2, "quelmir simulate: --help goes alone: quelmir simulate --help (see quelmir --help)"},
        {"simulate x.PS -h", 2, "quelmir simulate: -h goes alone: quelmir simulate --help (see quelmir --help)"},
        {"simulate --help=1", 2, "quelmir simulate: --help goes alone: quelmir simulate --help (see quelmir --help)"},
        {"simulate x.PS --dual-mode=1", 2, "quelmir simulate: --dual-mode takes no value (see quelmir --help)"},
        {"simulate x.PS --verbose=", 2, "quelmir simulate: --verbose takes no value (see quelmir --help)"},
        {"simulate x.PS --launcher=yes", 2, "quelmir simulate: --launcher takes no value (see quelmir --help)"},
        {"simulate x.PS --fd", 2, "quelmir simulate: --fd needs a value (see quelmir --help)"},
        {"simulate x.PS --fd=", 2, "quelmir simulate: --fd takes a number, not '' (see quelmir --help)"},
        {"simulate x.PS --fd abc", 2, "quelmir simulate: --fd takes a number, not 'abc' (see quelmir --help)"},
        {"simulate x.PS --fd 0,4", 2, "quelmir simulate: --fd takes a number, not '0,4' (see quelmir --help)"},
        {"simulate x.PS --fd 1e999", 2, "quelmir simulate: --fd takes a number, not '1e999' (see quelmir --help)"},
        {"simulate x.PS --threads 0", 2, "quelmir simulate: --threads takes a whole number from 1 to 1024 (see quelmir --help)"},
        {"simulate x.PS --threads 1025", 2, "quelmir simulate: --threads takes a whole number from 1 to 1024 (see quelmir --help)"},
        {"simulate x.PS --threads 1.5", 2, "quelmir simulate: --threads takes a whole number from 1 to 1024 (see quelmir --help)"},
        {"simulate x.PS --threads x", 2, "quelmir simulate: --threads takes a number, not 'x' (see quelmir --help)"},
        {"simulate x.PS --mesh", 2, "quelmir simulate: --mesh needs a value (see quelmir --help)"},
        {"simulate x.PS --mesh ''", 2, "quelmir simulate: --mesh needs a value (see quelmir --help)"},
        {"simulate x.PS --mesh coarse", 2, "quelmir simulate: --mesh is fine, normal or quick, not 'coarse' (see quelmir --help)"},
        {"simulate x.PS --mesh=Fine", 2, "quelmir simulate: --mesh is fine, normal or quick, not 'Fine' (see quelmir --help)"},
        {"simulate x.PS -o", 2, "quelmir simulate: -o needs a value (see quelmir --help)"},
        {"simulate x.PS -o ''", 2, "quelmir simulate: -o needs a value (see quelmir --help)"},
        {"simulate x.PS -o=x", 2, "quelmir simulate: unknown option '-o=x' (see quelmir --help)"},
        {"simulate x.PS --keep", 2, "quelmir simulate: --keep needs a value (see quelmir --help)"},
        {"simulate x.PS --keep ''", 2, "quelmir simulate: --keep needs a value (see quelmir --help)"},
        {"simulate x.PS --bogus", 2, "quelmir simulate: unknown option '--bogus' (see quelmir --help)"},
        {"simulate x.PS -x", 2, "quelmir simulate: unknown option '-x' (see quelmir --help)"},
        {"simulate -", 1, "quelmir simulate: cannot read -"},
        {"simulate ''", 2, "quelmir simulate: give the feed's template file (see quelmir --help)"},
        {"simulate a.PS b.PS", 2, "quelmir simulate: one template file at a time, not also 'b.PS' (see quelmir --help)"},
        {"simulate '' b.PS", 1, "quelmir simulate: cannot read b.PS"},
        {"simulate", 2, "quelmir simulate: give the feed's template file (see quelmir --help)"},
        {"simulate --fd 0.4", 2, "quelmir simulate: give the feed's template file (see quelmir --help)"},
        {"simulate x.PS --diameter 600", 2, "quelmir simulate: --diameter needs --fd as well (see quelmir --help)"},
        {"simulate x.PS --width 3", 2, "quelmir simulate: --width needs --focal as well (see quelmir --help)"},
        {"simulate x.PS --height 3", 2, "quelmir simulate: --height needs --focal as well (see quelmir --help)"},
        {"simulate x.PS --clearance 3", 2, "quelmir simulate: --clearance needs --focal as well (see quelmir --help)"},
        {"simulate x.PS --aim 3", 2, "quelmir simulate: --aim needs --focal as well (see quelmir --help)"},
        {"simulate x.PS --focal 3", 2, "quelmir simulate: --focal needs --width as well (see quelmir --help)"},
        {"simulate x.PS --focal 3 --width 3 --height 1 --clearance 2", 2, "quelmir simulate: --height or --clearance, not both (see quelmir --help)"},
        {"simulate x.PS --focal 3 --width 3 --fd 0.4", 2, "quelmir simulate: --fd or --focal, not both (see quelmir --help)"},
        {"simulate nofile.PS", 1, "quelmir simulate: cannot read nofile.PS"},
        {"simulate nofile.PS --fd=0.4 --diameter=600 --straight=3 --threads=1024 --mesh=quick --dual-mode --verbose --launcher -o x.ps --keep k", 1, "quelmir simulate: cannot read nofile.PS"},
        {"simulate nofile.PS --focal=480 --width=600 --height=500 --aim=10 --freq=10368 --mesh fine --mesh normal", 1, "quelmir simulate: cannot read nofile.PS"},
        // survey
        {"survey --help --diameter 1", 2, "quelmir survey: --help goes alone: quelmir survey --help (see quelmir survey --help)"},
        {"survey --diameter 1 -h", 2, "quelmir survey: -h goes alone: quelmir survey --help (see quelmir survey --help)"},
        {"survey --help=1", 2, "quelmir survey: --help goes alone: quelmir survey --help (see quelmir survey --help)"},
        {"survey --inches=1", 2, "quelmir survey: --inches takes no value (see quelmir survey --help)"},
        {"survey --large", 2, "quelmir survey: --large needs a value (see quelmir survey --help)"},
        {"survey --large=", 2, "quelmir survey: --large takes a number, not '' (see quelmir survey --help)"},
        {"survey --large abc", 2, "quelmir survey: --large takes a number, not 'abc' (see quelmir survey --help)"},
        {"survey --large 4,5", 2, "quelmir survey: --large takes a number, not '4,5' (the decimal mark is a point) (see quelmir survey --help)"},
        {"survey --large 1e999", 2, "quelmir survey: --large takes a number, not '1e999' (see quelmir survey --help)"},
        {"survey --freq x", 2, "quelmir survey: --freq takes a number, not 'x' (see quelmir survey --help)"},
        {"survey --efficiency 70%", 2, "quelmir survey: --efficiency takes a number, not '70%' (see quelmir survey --help)"},
        {"survey --depths", 2, "quelmir survey: --depths needs a value (see quelmir survey --help)"},
        {"survey --depths ''", 2, "quelmir survey: --depths needs a file name (see quelmir survey --help)"},
        {"survey --cross ''", 2, "quelmir survey: --cross needs a file name (see quelmir survey --help)"},
        {"survey --bogus", 2, "quelmir survey: unknown option '--bogus' (see quelmir survey --help)"},
        {"survey -x", 2, "quelmir survey: unknown option '-x' (see quelmir survey --help)"},
        {"survey -", 2, "quelmir survey: unknown option '-' (see quelmir survey --help)"},
        {"survey ''", 2, "quelmir survey: unexpected argument '' (see quelmir survey --help)"},
        {"survey stray", 2, "quelmir survey: unexpected argument 'stray' (see quelmir survey --help)"},
        {"survey --diameter 400 --large 3", 2, "quelmir survey: give an offset dish (--large, --small) or a centre-fed one (--diameter), not both (see quelmir survey --help)"},
        {"survey --diameter 400 --cross c.txt", 2, "quelmir survey: give an offset dish (--large, --small) or a centre-fed one (--diameter), not both (see quelmir survey --help)"},
        {"survey --depths d.txt", 2, "quelmir survey: no dish: give --large and --small for an offset dish, or --diameter (see quelmir survey --help)"},
        {"survey --large 3 --depths d.txt", 2, "quelmir survey: an offset dish needs --small as well (see quelmir survey --help)"},
        {"survey --small 3 --depths d.txt", 2, "quelmir survey: an offset dish needs --large as well (see quelmir survey --help)"},
        {"survey --cross c.txt --depths d.txt", 2, "quelmir survey: an offset dish needs --large as well (see quelmir survey --help)"},
        {"survey --diameter 400", 2, "quelmir survey: --depths FILE is needed: the readings along the straightedge (see quelmir survey --help)"},
        {"survey --diameter 400 --depths d.txt --efficiency 70", 2, "quelmir survey: --efficiency goes with --freq (see quelmir survey --help)"},
        {"survey --diameter 400 --depths nofile.txt", 1, "quelmir survey: cannot read nofile.txt"},
        {"survey --diameter=400 --depths=nofile.txt --freq=-5 --efficiency=70 --inches", 1, "quelmir survey: the frequency must be above 0 MHz"},
        {"survey --large=600 --small=500 --depths=nofile.txt --cross=nofile2.txt", 1, "quelmir survey: cannot read nofile.txt"},
        // launcher
        {"launcher --help --freq 1", 2, "quelmir launcher: --help goes alone: quelmir launcher --help (see quelmir launcher --help)"},
        {"launcher --freq 1 -h", 2, "quelmir launcher: -h goes alone: quelmir launcher --help (see quelmir launcher --help)"},
        {"launcher --help=1", 2, "quelmir launcher: --help goes alone: quelmir launcher --help (see quelmir launcher --help)"},
        {"launcher --inches=1", 2, "quelmir launcher: --inches takes no value (see quelmir launcher --help)"},
        {"launcher --svg=", 2, "quelmir launcher: --svg takes no value (see quelmir launcher --help)"},
        {"launcher --dxf=x", 2, "quelmir launcher: --dxf takes no value (see quelmir launcher --help)"},
        {"launcher --freq", 2, "quelmir launcher: --freq needs a value (see quelmir launcher --help)"},
        {"launcher --freq=", 2, "quelmir launcher: --freq takes a number, not '' (see quelmir launcher --help)"},
        {"launcher --freq abc", 2, "quelmir launcher: --freq takes a number, not 'abc' (see quelmir launcher --help)"},
        {"launcher --freq 10,368", 2, "quelmir launcher: --freq takes a number, not '10,368' (the decimal mark is a point) (see quelmir launcher --help)"},
        {"launcher --freq 1e999", 2, "quelmir launcher: --freq takes a number, not '1e999' (see quelmir launcher --help)"},
        {"launcher --guide-dia 2cm", 2, "quelmir launcher: --guide-dia takes a number, not '2cm' (see quelmir launcher --help)"},
        {"launcher --pin-dia x", 2, "quelmir launcher: --pin-dia takes a number, not 'x' (see quelmir launcher --help)"},
        {"launcher --connector", 2, "quelmir launcher: --connector needs a value (see quelmir launcher --help)"},
        {"launcher --connector ''", 2, "quelmir launcher: --connector takes sma or n, not '' (see quelmir launcher --help)"},
        {"launcher --connector bnc", 2, "quelmir launcher: --connector takes sma or n, not 'bnc' (see quelmir launcher --help)"},
        {"launcher --connector Sma", 2, "quelmir launcher: --connector takes sma or n, not 'Sma' (see quelmir launcher --help)"},
        {"launcher -o", 2, "quelmir launcher: -o needs a value (see quelmir launcher --help)"},
        {"launcher -o ''", 2, "quelmir launcher: -o needs a file name (see quelmir launcher --help)"},
        {"launcher -o=x", 2, "quelmir launcher: unknown option '-o=x' (see quelmir launcher --help)"},
        {"launcher --bogus", 2, "quelmir launcher: unknown option '--bogus' (see quelmir launcher --help)"},
        {"launcher -x", 2, "quelmir launcher: unknown option '-x' (see quelmir launcher --help)"},
        {"launcher -", 2, "quelmir launcher: unknown option '-' (see quelmir launcher --help)"},
        {"launcher ''", 2, "quelmir launcher: unexpected argument '' (see quelmir launcher --help)"},
        {"launcher stray", 2, "quelmir launcher: unexpected argument 'stray' (see quelmir launcher --help)"},
        {"launcher --freq 10368", 2, "quelmir launcher: no guide: give --guide-h and --guide-e, or --guide-dia (see quelmir launcher --help)"},
        {"launcher --freq 10368 --guide-h 22 --guide-dia 20", 2, "quelmir launcher: a rectangular guide (--guide-h, --guide-e) or a circular one (--guide-dia), not both (see quelmir launcher --help)"},
        {"launcher --freq 10368 --guide-h 22", 2, "quelmir launcher: a rectangular guide needs --guide-h and --guide-e (see quelmir launcher --help)"},
        {"launcher --freq 10368 --guide-e 10", 2, "quelmir launcher: a rectangular guide needs --guide-h and --guide-e (see quelmir launcher --help)"},
        {"launcher --freq 10368 --guide-dia 20 --connector sma --pin-dia 1", 2, "quelmir launcher: --connector or --pin-dia, not both (see quelmir launcher --help)"},
        {"launcher --guide-dia 20", 2, "quelmir launcher: --freq is needed (see quelmir launcher --help)"},
        {"launcher --freq 10368 --guide-dia 20 --svg", 2, "quelmir launcher: --svg and --dxf go with -o NAME (see quelmir launcher --help)"},
        {"launcher --freq 10368 --guide-dia 20 --dxf", 2, "quelmir launcher: --svg and --dxf go with -o NAME (see quelmir launcher --help)"},
        {"launcher --freq=-5 --guide-dia=20 --connector=SMA --inches -o x --svg --dxf", 1, "quelmir launcher: the frequency must be above 0 MHz"},
        {"launcher --freq=-5 --guide-h=22 --guide-e=10 --connector=N", 1, "quelmir launcher: the frequency must be above 0 MHz"},
        {"launcher --freq -5 --guide-h=22 --guide-e=10 --connector n --pin-dia=1", 2, "quelmir launcher: --connector or --pin-dia, not both (see quelmir launcher --help)"},
        {"launcher --freq -5 --guide-dia 20 --pin-dia 1", 1, "quelmir launcher: the frequency must be above 0 MHz"},
        {"launcher --freq 10368 --freq -5 --guide-dia 20", 1, "quelmir launcher: the frequency must be above 0 MHz"},
    };
    // The rows have an unnamed type, hence the auto. A failing row does not stop the loop, so one
    // run of the test lists every row that a change in a command has upset.
    for (const auto& c : cases) {
        // Each row starts from its own Dialogue and checker made in run_command, so rows can be
        // added, removed or moved without regard to their neighbours.
        CommandRun r = run_command(c.line);
        // The command line is put in the message because the failing source line is the same for
        // all rows.
        EXPECT_EQ(r.status, c.status) << c.line;
        // One side is a std::string, so this compares the characters and not two pointers. The
        // match is exact, with case, quotes and the closing bracket.
        EXPECT_EQ(r.first_error_line, c.first_error_line) << c.line;
    }
    // The current folder belongs to the whole process, so later tests would otherwise start from
    // this one. The checks in the loop must stay EXPECT: an ASSERT that failed there would leave
    // the function at once and skip this line. It also comes before temp goes out of scope, so the
    // process is no longer inside that folder then.
    std::filesystem::current_path(here);
}

// A release that changes the project's version has to change both documents as well, or this test
// fails. It reads them from the source tree and does not run the program.
TEST(CommandLine, ManPageAndReadmeStateTheProjectVersion)
{
    // In the documents the name stands in capitals, unlike the "quelmir " that --version prints,
    // so the two tests build their expected texts separately.
    std::string version = std::string("QUELMIR ") + QUELMIR_VERSION;
    std::string man = read_file(source_root + "/doc/quelmir.1");
    // Fatal, unlike the checks below: with no text there is no title line to examine, and the
    // later messages would only hide the real cause, a page that could not be read or has nothing
    // in it.
    ASSERT_FALSE(man.empty());
    // Only the first line counts, so the title macro .TH must open the page; a comment put above
    // it would make both checks below fail.
    std::string th = man.substr(0, man.find('\n'));
    // The 1 is the manual section, that of user commands, which agrees with the file's ending.
    EXPECT_NE(th.find(".TH QUELMIR 1 "), std::string::npos) << th;
    // The quotes on both sides make this a match of the whole field. Without the closing one, a
    // page whose version merely begins with the project's and has further digits would pass.
    EXPECT_NE(th.find("\"" + version + "\""), std::string::npos) << th;
    std::string readme = read_file(source_root + "/README.md");
    // The blank after the version does here what the closing quote does for the man page, as
    // running text has no quotes around it. The README must therefore have a blank after at least
    // one mention, not a full stop or the end of the line. An unreadable or empty README needs no
    // check of its own, since the search then finds nothing and fails.
    EXPECT_NE(readme.find(version + " "), std::string::npos) << "the README names no " << version;
}

}  // namespace
