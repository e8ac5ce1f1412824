// The pattern command's report into a pipe whose reader has gone: a line
// on standard error and status 1, as for any write that fails, and the
// plot still written whole.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

TEST(PatternPipe, AClosedPipeIsAFailedWriteNotASignal)
{
    TempFolder temp("pattern_pipe");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);  // the reader is gone before the first write
    pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(temp.path.c_str()) != 0)
            ::_exit(127);
        ::dup2(ends[1], 1);
        int err = ::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a command
        ::execl(QUELMIR_BINARY, QUELMIR_BINARY, "pattern", "--freq", "10368", "--guide-h", "22.86", "--guide-e",
                "10.16", "--mouth-h", "135.2", "--mouth-e", "100.1", "--length", "150.4", "-o", "p.ps",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_file(temp.path + "/err"),
              "quelmir pattern: could not write the summary to the standard output: Broken pipe\n");
    EXPECT_EQ(read_file(temp.path + "/p.ps").compare(0, 2, "%!"), 0);
}
