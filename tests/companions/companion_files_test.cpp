// The real program beside files it did not write: what stands under a
// companion's name and is not this template's own stays as it is, every
// companion that can be written is, a file size limit is an error line,
// and a fatal signal during a large write leaves no temporary behind.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// `mk NAME GAIN` writes the answers for an optimum horn of GAIN dB on
// WR-90 at 10368 MHz into template NAME.
const char* const prelude =
    "mk() { printf '\\nh\\n10368\\n22.86 10.16\\n%s\\nn\\ny\\nx\\n%s\\nc\\nq\\n' \"$2\" \"$1\"; }; ";

// The 22 m dish at 24 GHz: some megabytes of template and companions.
const char* const large_dish = "\nd\n24000\n22000\ny\n0.5\ny\nx\nd.PS\nc\nq\n";

ProgramRun run_script(const std::string& script, const std::string& folder)
{
    return run_redirected("cd " + shell_quoted(folder) + " && Q=" + shell_quoted(QUELMIR_BINARY) + " bash -c "
                              + shell_quoted(prelude + script),
                          folder + "/../.out", folder + "/../.err");
}

std::string work_folder(const TempFolder& temp)
{
    std::string work = temp.path + "/work";
    ::mkdir(work.c_str(), 0777);
    return work;
}

}  // namespace

TEST(CompanionFiles, WhatIsNotTheTemplatesOwnStaysAndTheRestIsWritten)
{
    struct Case {
        const char* what;
        const char* script;   // $Q is the program
        const char* check;    // a shell test of the folder afterwards
        const char* errors;   // the error output, whole
    } cases[] = {
        {"the files of templates NAME-1 and NAME-2 beside NAME",
         "mk horn-1.PS 15 | $Q --svg --dxf; mk horn-2.PS 15 | $Q --svg --dxf; mk horn.PS 15 | $Q",
         "[ \"$(ls | tr '\\n' ' ')\" = 'horn-1.PS horn-1.dxf horn-1.pdf horn-1.svg horn-2.PS horn-2.dxf horn-2.pdf "
         "horn-2.svg horn.PS horn.pdf ' ]",
         ""},
        {"a two-page NAME beside template NAME-1",
         "mk horn-1.PS 15 | $Q --svg; cp horn-1.svg kept; mk horn.PS 20 | $Q --svg",
         "cmp -s horn-1.svg kept && grep -q 'template horn.PS' horn.svg", ""},
        {"a link to the template under its SVG's name", "ln -s t.PS t.svg; mk t.PS 15 | $Q --svg",
         "[ -L t.svg ] && head -c 13 t.PS | grep -q '%! PostScript' && [ -f t.pdf ]",
         " ERROR - could not write t.svg: it is a symbolic link, which is left as it is \n"},
        {"a FIFO under the PDF's name", "mkfifo horn.pdf; mk horn.PS 15 | timeout 10 $Q",
         "[ -p horn.pdf ] && [ -f horn.PS ]",
         " ERROR - could not write horn.pdf: it is a FIFO, which is left as it is \n"},
        {"a folder under the PDF's name", "mkdir horn.pdf; mk horn.PS 15 | $Q --svg --dxf",
         "[ -d horn.pdf ] && grep -q 'template horn.PS' horn.svg && grep -q 'template horn.PS' horn.dxf",
         " ERROR - could not create horn.pdf: it is a folder \n"},
        {"a pattern plot under the SVG's name",
         "mk h20.PS 20 | $Q; $Q pattern h20.PS -o h20.svg >/dev/null; cp h20.svg kept; mk h20.PS 20 | $Q",
         "cmp -s h20.svg kept", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp("companion_names");
        const std::string work = work_folder(temp);
        ProgramRun r = run_script(std::string(c.script) + " >/dev/null; " + c.check, work);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.errors);
    }
}

// As root the program could replace any file; the user who made a file
// read-only expects it kept, so the case runs as nobody.
TEST(CompanionFiles, ReadOnlyCompanionsStayForAUserWhoIsNotRoot)
{
    std::string as_user;
    if (::geteuid() == 0) {
        as_user = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        // The build may stand in a folder that only root may enter.
        if (std::system((as_user + "test -x " + shell_quoted(QUELMIR_BINARY) + " 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "running as root, and cannot run the program as nobody (no setpriv, or a build "
                            "folder closed to other users)";
    }
    TempFolder temp("companion_read_only");
    const std::string work = work_folder(temp);
    ::chmod(temp.path.c_str(), 0755);
    ::chmod(work.c_str(), 0777);
    ProgramRun r = run_script(as_user + "bash -c " + shell_quoted(std::string(prelude) +
                                  "mk h.PS 15 | $Q --svg >/dev/null; cp h.pdf pdf.kept; cp h.svg svg.kept; "
                                  "chmod 444 h.pdf h.svg; mk h.PS 16 | $Q --svg >/dev/null; "
                                  "cmp -s h.pdf pdf.kept && cmp -s h.svg svg.kept && grep -q 'for 16' h.PS"),
                              work);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, " ERROR - could not write h.pdf: Permission denied; the h.pdf there is an earlier design's \n"
                     " ERROR - could not write h.svg: Permission denied; the h.svg there is an earlier design's \n");
}

TEST(CompanionFiles, AFileSizeLimitIsAnErrorLineNotAKill)
{
    TempFolder temp("companion_size_limit");
    const std::string work = work_folder(temp);
    // 100 KB for the menu's large dish; 8 KB for the plot, about 40 KB.
    ProgramRun r = run_script(std::string("(ulimit -f 100; printf %s ") + shell_quoted(large_dish)
                                  + " | $Q --svg --dxf >/dev/null; echo \"menu $?\" >&2); (ulimit -f 8; $Q pattern "
                                    "--freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135.2 --mouth-e 100.1 "
                                    "--length 150.4 -o p.ps >/dev/null; echo \"pattern $?\" >&2); ls -A",
                              work);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, " ERROR - could not write d.PS: File too large \nmenu 0\n"
                     " ERROR - could not write p.ps: File too large \npattern 1\n");
    EXPECT_EQ(r.out, "");
}

namespace {

// The program on the large dish in `folder`, answers from a file, killed
// by `sig` after `delay`: its wait status.
int killed_run(const std::string& folder, int sig, std::chrono::milliseconds delay)
{
    pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        int in = ::open("answers", O_RDONLY);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(in, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // As a shell's foreground job: every signal taken as it comes.
        for (int s : {SIGINT, SIGQUIT, SIGHUP, SIGTERM})
            std::signal(s, SIG_DFL);
        ::execl(QUELMIR_BINARY, QUELMIR_BINARY, "--svg", "--dxf", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, sig);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

}  // namespace

// Runs at times spread over the whole write, all at once: each either
// finished or died by its signal, and none left a temporary.
TEST(FatalSignals, DuringALargeWriteLeaveNoTemporaryBehind)
{
    TempFolder temp("companion_signals");
    struct Run {
        int sig;
        int ms;
        std::string folder;
        int status = 0;
    };
    std::vector<Run> runs;
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGKILL})
        for (int ms : {5, 40, 80, 120, 160, 220})
            runs.push_back({sig, ms, temp.path + "/" + std::to_string(sig) + "_" + std::to_string(ms)});
    std::vector<std::thread> threads;
    for (Run& r : runs) {
        ::mkdir(r.folder.c_str(), 0755);
        std::ofstream(r.folder + "/answers") << large_dish;
        threads.emplace_back([&r] { r.status = killed_run(r.folder, r.sig, std::chrono::milliseconds(r.ms)); });
    }
    for (std::thread& t : threads)
        t.join();
    for (const Run& r : runs) {
        SCOPED_TRACE("signal " + std::to_string(r.sig) + " at " + std::to_string(r.ms) + " ms");
        EXPECT_TRUE((WIFSIGNALED(r.status) && WTERMSIG(r.status) == r.sig)
                    || (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0))
            << r.status;
        // Any of the design's own files, under their own names, and nothing else.
        ProgramRun left = run_redirected("cd " + shell_quoted(r.folder)
                                             + " && ls -A | grep -vx -e answers -e d.PS -e d.pdf -e d.svg -e d.dxf",
                                         temp.path + "/.out", temp.path + "/.err");
        EXPECT_EQ(left.out, "");
    }
}
