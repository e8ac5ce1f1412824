// The programs a command starts: each tied to ours, so that killing ours
// (SIGKILL, which nothing can handle) takes the program along, by the
// kernel's death signal or by a watcher on a pipe from us; the watcher
// takes the program's whole group, and is gone itself once a run is over.
#include "console/processes.h"

#include "support/program_run.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process's state letter and group from /proc; none when it is gone.
bool read_stat(long pid, char& state, long& group)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(f, line))
        return false;
    std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream rest(line.substr(close + 2));
    long parent = 0;
    return static_cast<bool>(rest >> state >> parent >> group);
}

// Running, not a zombie that no one has reaped.
bool alive(long pid)
{
    char state = 0;
    long group = 0;
    return read_stat(pid, state, group) && state != 'Z';
}

// The live processes of a process group.
std::vector<long> group_members(long group)
{
    std::vector<long> members;
    if (DIR* d = ::opendir("/proc")) {
        while (dirent* e = ::readdir(d)) {
            long pid = std::atol(e->d_name);
            char state = 0;
            long g = 0;
            if (pid > 0 && read_stat(pid, state, g) && g == group && state != 'Z')
                members.push_back(pid);
        }
        ::closedir(d);
    }
    return members;
}

// Waits up to five seconds for `done`.
template <class Done>
bool within_seconds(Done done)
{
    auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

const char* tether_name(Tether t) { return t == Tether::pipe ? "pipe" : "native"; }

TEST(StartedPrograms, KilledWithOurs)
{
    for (Tether tether : {Tether::native, Tether::pipe}) {
        SCOPED_TRACE(tether_name(tether));
        TempFolder tmp("tethered");
        const std::string pids = tmp.path + "/pids";
        // The program and a process it started in its group.
        const std::string script = "sleep 60 & echo $$ $! > " + pids + ".new && mv " + pids + ".new " + pids
                                   + " && wait";
        pid_t ours = ::fork();
        if (ours == 0) {
            run_watched({"sh", "-c", script}, [](const std::string&) {}, [] {}, tether);
            ::_exit(0);
        }
        ASSERT_GT(ours, 0);
        ASSERT_TRUE(within_seconds([&] { return !read_file(pids).empty(); }));
        long program = 0, started = 0;
        std::istringstream(read_file(pids)) >> program >> started;
        ASSERT_TRUE(alive(program));
        ::kill(ours, SIGKILL);
        ::waitpid(ours, nullptr, 0);
        EXPECT_TRUE(within_seconds([&] { return !alive(program); }));
        // The death signal reaches the program alone; the watcher ends its group.
        if (tether == Tether::pipe) {
            EXPECT_TRUE(within_seconds([&] { return !alive(started); }));
        }
        for (long pid : {program, started})
            if (alive(pid))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

TEST(StartedPrograms, ARunOnAPipeEndsAsAnyAndLeavesNoWatcher)
{
    const struct {
        const char* script;
        ProgramEnd end;
        int status;
    } cases[] = {
        {"echo $$; echo two >&2", ProgramEnd::finished, 0},
        {"echo $$; exit 3", ProgramEnd::failed, 3},
        {"echo $$; kill -TERM $$", ProgramEnd::failed, 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> lines;
        WatchedRun run = run_watched({"sh", "-c", c.script}, [&](const std::string& l) { lines.push_back(l); },
                                     [] {}, Tether::pipe);
        EXPECT_EQ(run.end, c.end);
        EXPECT_EQ(run.status, c.status);
        ASSERT_FALSE(lines.empty());
        if (c.end == ProgramEnd::finished) {
            EXPECT_EQ(lines, (std::vector<std::string>{lines[0], "two"}));
        }
        const long group = std::atol(lines[0].c_str());
        ASSERT_GT(group, 0);
        EXPECT_TRUE(within_seconds([&] { return group_members(group).empty(); }));
    }
    EXPECT_EQ(run_watched({"/no/such/program"}, [](const std::string&) {}, [] {}, Tether::pipe).end,
              ProgramEnd::not_started);
}

}  // namespace
