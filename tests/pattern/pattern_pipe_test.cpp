// The commands' reports into a pipe whose reader has gone, or into a file
// past the size limit (ulimit -f): a line on standard error and status 1,
// as for any write that fails, never the end by a signal; and pattern's
// plot still written whole.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

enum class Output { closed_pipe, past_size_limit };

// Runs the program in `folder` with `args`, its standard output as asked
// and its errors into the file "err"; returns the wait status.
int run_into(const std::string& folder, const std::vector<const char*>& args, Output output)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    ::close(ends[0]);  // the reader is gone before the first write
    pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        if (output == Output::closed_pipe) {
            ::dup2(ends[1], 1);
        } else {
            ::dup2(::open("out", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            rlimit limit{200, 200};  // bytes; the reports are longer
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::dup2(::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        // As a shell starts a command.
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGXFSZ, SIG_DFL);
        std::vector<const char*> argv = {QUELMIR_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(nullptr);
        ::execv(QUELMIR_BINARY, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

}  // namespace

TEST(PatternPipe, AClosedPipeOrAFullFileIsAFailedWriteNotASignal)
{
    const std::vector<const char*> horn = {"pattern", "--freq", "10368", "--guide-h", "22.86", "--guide-e", "10.16",
                                           "--mouth-h", "135.2", "--mouth-e", "100.1", "--length", "150.4"};
    std::vector<const char*> plotted = horn;
    plotted.insert(plotted.end(), {"-o", "p.ps"});
    const std::vector<const char*> feed = {"feed", "--freq", "10368", "--diameter", "600", "--fd", "0.5"};
    const struct {
        std::vector<const char*> args;
        Output output;
        const char* says;
    } cases[] = {
        {plotted, Output::closed_pipe, "quelmir pattern: could not write the summary to the standard output: Broken pipe\n"},
        {horn, Output::past_size_limit, "quelmir pattern: could not write the summary to the standard output: File too large\n"},
        {feed, Output::closed_pipe, "quelmir feed: could not write the report to the standard output: Broken pipe\n"},
        {feed, Output::past_size_limit, "quelmir feed: could not write the report to the standard output: File too large\n"},
    };
    for (const auto& c : cases) {
        TempFolder temp("pattern_pipe");
        int status = run_into(temp.path, c.args, c.output);
        ASSERT_TRUE(WIFEXITED(status)) << c.args[0] << " ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.says;
        EXPECT_EQ(read_file(temp.path + "/err"), c.says);
        if (c.args.back() == std::string("p.ps")) {
            EXPECT_EQ(read_file(temp.path + "/p.ps").compare(0, 2, "%!"), 0);
        }
    }
}
