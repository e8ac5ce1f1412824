// The command line of the real program: --help, -h and --version answer on
// standard output with status 0, anything else gets the usage on the error
// stream and status 2, and no argument runs the interactive program. The
// version is the project's, and the man page and the README state the same.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const std::string source_root = std::string(QUELMIR_TEST_DATA) + "/..";

TEST(CommandLine, HelpIsAShortUsageOnStandardOutput)
{
    TempFolder temp("help");
    const std::string& folder = temp.path;
    for (const char* flag : {"--help", "-h"}) {
        ProgramRun r = run_quelmir(flag, folder);
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_EQ(r.err, "") << flag;
        for (const char* says : {"Usage: quelmir [--svg] [--dxf]\n", "interactive", "NAME.pdf", "--svg", "--dxf", "piped in", "man quelmir", "quelmir pattern FILE",
                                 "--fd F", "--dual-mode", "--table", "-o PLOT", "--inches", "--diameter L"})
            EXPECT_NE(r.out.find(says), std::string::npos) << flag << " does not say " << says;
    }
}

TEST(CommandLine, PatternHasItsOwnHelp)
{
    TempFolder temp("pattern_help");
    for (const char* flag : {"pattern --help", "pattern -h"}) {
        ProgramRun r = run_quelmir(flag, temp.path);
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_EQ(r.err, "") << flag;
        EXPECT_NE(r.out.find("quelmir pattern FILE [OPTION]..."), std::string::npos) << flag;
    }
}

TEST(CommandLine, VersionIsTheProjectVersion)
{
    TempFolder temp("version");
    ProgramRun r = run_quelmir("--version", temp.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("quelmir ") + QUELMIR_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, AnyOtherArgumentIsAUsageErrorWithStatus2)
{
    TempFolder temp("other");
    const std::string& folder = temp.path;
    ProgramRun help = run_quelmir("--help", folder);
    for (const char* args : {"-x", "--helpme", "help", "--version 2", "--help --version", "-h -h", "''", "q",
                             "--svg x", "--dxf --help"}) {
        ProgramRun r = run_quelmir(args, folder, "\nq\n");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(r.err.compare(0, 9, "quelmir: "), 0) << args << ": " << r.err;
        EXPECT_NE(r.err.find(help.out), std::string::npos) << args << ": the usage follows the error line";
    }
}

TEST(CommandLine, NoArgumentRunsTheInteractiveProgram)
{
    TempFolder temp("none");
    ProgramRun r = run_quelmir("", temp.path, "\nq\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Hit <ENTER> key to continue"), std::string::npos);
    EXPECT_NE(r.out.find("Enter first letter for selection"), std::string::npos);
}

TEST(CommandLine, SvgAndDxfRunTheInteractiveProgramWithCutterFiles)
{
    TempFolder temp("cutters");
    const std::string horn = "\nh\n10368\n22.86 10.16\n15\nn\ny\nWR-90\nh15.PS\nc\nq\n";
    ProgramRun r = run_quelmir("--dxf --svg --dxf", temp.path, horn);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(" The template's 2 pages fit a sheet of A4 each: h15.pdf prints them at 100 %; for a cutter h15.svg and h15.dxf \n"),
              std::string::npos)
        << r.out;
    r = run_quelmir("--svg", temp.path, "\nh\n10368\n22.86 10.16\n15\nn\ny\nWR-90\nh2.PS\nc\nq\n");
    EXPECT_NE(r.out.find("h2.pdf prints them at 100 %; for a cutter h2.svg \n"), std::string::npos) << r.out;
    EXPECT_TRUE(std::ifstream(temp.path + "/h2.svg").is_open());
    EXPECT_FALSE(std::ifstream(temp.path + "/h2.dxf").is_open());
}

TEST(CommandLine, SvgAndDxfTakeNothingElse)
{
    TempFolder temp("cutters_else");
    ProgramRun r = run_quelmir("--svg pattern h.PS", temp.path, "\nq\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "quelmir: --svg takes no other argument than --svg and --dxf");
}

TEST(CommandLine, ManPageAndReadmeStateTheProjectVersion)
{
    std::string version = std::string("QUELMIR ") + QUELMIR_VERSION;
    std::string man = read_file(source_root + "/doc/quelmir.1");
    ASSERT_FALSE(man.empty());
    std::string th = man.substr(0, man.find('\n'));
    EXPECT_NE(th.find(".TH QUELMIR 1 "), std::string::npos) << th;
    EXPECT_NE(th.find("\"" + version + "\""), std::string::npos) << th;
    std::string readme = read_file(source_root + "/README.md");
    EXPECT_NE(readme.find(version + " "), std::string::npos) << "the README names no " << version;
}

}  // namespace
