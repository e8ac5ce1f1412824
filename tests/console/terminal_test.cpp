// The program on a real (pseudo-)terminal: the menu key is one raw
// keystroke, the terminal settings survive every way out, and the idle
// menu sleeps in the operating system.
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pty.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utmp.h>

namespace {

class Terminal {
public:
    // Started by a shell of our own with job control: the program is the
    // foreground job, in a process group of its own whose parent (the
    // shell) is in the same session, so that it can be stopped and
    // continued as from an interactive shell. Without it the program is
    // the session leader, whose stop signals the system discards.
    enum Start { alone, as_job };

    explicit Terminal(Start start = alone)
    {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
            return;
        ::tcgetattr(slave_, &before_);
        int report[2];
        if (::pipe(report) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(master_);
            ::close(report[0]);
            ::login_tty(slave_);
            if (::chdir(::testing::TempDir().c_str()) != 0)
                std::_Exit(126);
            if (start == as_job)
                run_as_job(report[1]);
            exec_program();
        }
        ::close(report[1]);
        program_ = pid_;
        if (start == as_job && pid_ > 0
            && ::read(report[0], &program_, sizeof program_) != sizeof program_)
            program_ = -1;
        ::close(report[0]);
    }

    ~Terminal()
    {
        if (pid_ > 0 && !exited_) {
            if (program_ > 0 && program_ != pid_)
                ::kill(program_, SIGKILL);
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
        ::close(slave_);
    }

    bool started() const { return pid_ > 0 && program_ > 0; }
    // The program itself (under a shell of our own, not the shell).
    pid_t pid() const { return program_; }

    // Waits until the program is stopped ('T' in its status); false on time-out.
    bool wait_stopped(int ms = 5000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (state() != 'T') {
            if (std::chrono::steady_clock::now() > end)
                return false;
            read_some(10);
        }
        return true;
    }

    void type(const std::string& keys) { (void)!::write(master_, keys.data(), keys.size()); }

    // Reads the screen until `text` appears after the mark; false on time-out.
    bool wait_for(const std::string& text, int ms = 5000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (screen_.find(text, mark_) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now()).count();
            if (left <= 0 || !read_some(static_cast<int>(left)))
                return false;
        }
        return true;
    }

    // Everything shown since the mark, and a new mark at the end.
    std::string take()
    {
        std::string s = screen_.substr(mark_);
        mark_ = screen_.size();
        return s;
    }

    void settle(int ms)
    {
        while (read_some(ms)) {
        }
    }

    int wait_exit()
    {
        int status = 0;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            read_some(20);
        }
        settle(50);
        exited_ = true;
        return status;
    }

    bool settings_restored()
    {
        struct termios after;
        ::tcgetattr(slave_, &after);
        return after.c_lflag == before_.c_lflag && after.c_iflag == before_.c_iflag
               && after.c_oflag == before_.c_oflag && after.c_cc[VMIN] == before_.c_cc[VMIN]
               && after.c_cc[VTIME] == before_.c_cc[VTIME];
    }

    // CPU time used by the program so far, in clock ticks.
    long cpu_ticks() const
    {
        std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string skip;
        for (int i = 3; i < 14; ++i)
            fields >> skip;
        long utime = 0, stime = 0;
        fields >> utime >> stime;
        return utime + stime;
    }

private:
    [[noreturn]] static void exec_program()
    {
        ::execl(QUELMIR_BINARY, QUELMIR_BINARY, static_cast<char*>(nullptr));
        std::_Exit(127);
    }

    // The shell's part: starts the program as the terminal's foreground
    // job, reports its process id, waits for it (through stops and
    // continues) and ends with its exit status.
    [[noreturn]] static void run_as_job(int report)
    {
        ::signal(SIGTTOU, SIG_IGN);
        pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            ::signal(SIGTTOU, SIG_DFL);
            ::close(report);
            exec_program();
        }
        ::setpgid(job, job);
        ::tcsetpgrp(0, job);
        (void)!::write(report, &job, sizeof job);
        ::close(report);
        int status = 0;
        while (::waitpid(job, &status, WUNTRACED) == job && WIFSTOPPED(status)) {
        }
        std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }

    // The program's state letter in /proc (R, S, T, ...).
    char state() const
    {
        std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
        std::string line;
        std::getline(stat, line);
        auto close = line.rfind(')');
        return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
    }

    bool read_some(int ms)
    {
        struct pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        char buf[4096];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            return false;
        screen_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;      // the child: the program, or the shell that runs it
    pid_t program_ = -1;
    bool exited_ = false;
    struct termios before_{};
    std::string screen_;
    std::size_t mark_ = 0;
};

const char* const menu_end = "   Quit\r\n";
const char* const pause_prompt = "Enter C to continue: ";

void reach_menu(Terminal& t)
{
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("Hit <ENTER> key to continue"));
    t.type("\r");
    ASSERT_TRUE(t.wait_for(menu_end));
    t.take();
}

}  // namespace

TEST(Terminal, MenuKeyIsOneRawKeystrokeThatNoPromptSees)
{
    Terminal t;
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("Hit <ENTER> key to continue"));
    t.type("\r");
    ASSERT_TRUE(t.wait_for(menu_end));
    EXPECT_NE(t.take().find("\033[H\033[2J\r\nEnter first letter for selection"), std::string::npos);

    // U selects at once, without Enter and without echo; if the key also
    // reached the prompt, "uy" would read as no and nothing would change.
    const struct {
        const char* in_force;
        const char* answer;
    } switches[] = {{"Metric  units", "y\r"}, {"English units", "n\r"}};
    for (const auto& s : switches) {
        t.type("u");
        ASSERT_TRUE(t.wait_for("Change to alternate units(Yes or No) "));
        EXPECT_EQ(t.take().rfind(std::string(" \r\n\r\nCurrently using ") + s.in_force, 0), 0u) << s.in_force;
        t.type(s.answer);
        ASSERT_TRUE(t.wait_for(pause_prompt));
        t.type("c\r");
        ASSERT_TRUE(t.wait_for(menu_end));
        t.take();
    }

    // Ctrl+C at the menu ends the program at once, with status 0.
    t.type("\x03");
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(t.take().find(pause_prompt), std::string::npos);
    EXPECT_TRUE(t.settings_restored());
}

TEST(Terminal, CursorKeyGivesOneHuhAndLeavesNothingBehind)
{
    Terminal t;
    reach_menu(t);
    t.type("\033[A");
    ASSERT_TRUE(t.wait_for(pause_prompt));
    std::string shown = t.take();
    EXPECT_EQ(shown, std::string("Huh?\r\n\r\n") + pause_prompt);
    t.type("c\r");
    ASSERT_TRUE(t.wait_for(menu_end));
    t.settle(300);
    EXPECT_EQ(t.take().find("Huh?"), std::string::npos);
    t.type("q");
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(t.settings_restored());
}

TEST(Terminal, IdleMenuSleepsAndATerminatedProgramRestoresTheTerminal)
{
    Terminal t;
    reach_menu(t);
    long before = t.cpu_ticks();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long used = t.cpu_ticks() - before;
    // A clock tick is 1/100 s: 5 ticks in a second would be 5% of a core.
    EXPECT_LT(used, 5) << "ticks of CPU while idle for one second";
    EXPECT_FALSE(t.settings_restored()) << "the menu waits in raw mode";

    ::kill(t.pid(), SIGTERM);
    int status = t.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(t.settings_restored());
}

// A signal that ends the program while the menu waits raw: the terminal
// is put back first, and the program still dies by that very signal, so
// that a shell sees 128 + its number.
TEST(Terminal, FatalSignalsAtTheRawMenuRestoreTheTerminalAndKillBySameSignal)
{
    for (int sig : {SIGPIPE, SIGUSR1, SIGALRM, SIGHUP}) {
        Terminal t;
        reach_menu(t);
        ASSERT_FALSE(t.settings_restored()) << strsignal(sig) << ": the menu waits in raw mode";
        ::kill(t.pid(), sig);
        int status = t.wait_exit();
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(sig) << ": status " << status;
        EXPECT_EQ(WTERMSIG(status), sig) << strsignal(sig);
        EXPECT_TRUE(t.settings_restored()) << strsignal(sig);
    }
}

TEST(Terminal, EndOfInputAtThePromptEndsWithStatusOne)
{
    Terminal t;
    reach_menu(t);
    t.type("u");
    ASSERT_TRUE(t.wait_for("Change to alternate units(Yes or No) "));
    t.type("\x04");  // Ctrl+D: end of input at a prompt inside a task
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(t.settings_restored());
}

// Ctrl+Z at the menu, a stop signal from elsewhere, and SIGSTOP: the
// program stops, and a continue (what the shell's fg sends) brings the
// menu back, raw again. The suspend key and SIGTSTP first give the
// terminal back as it was; SIGSTOP cannot be caught, and the shell puts
// its own settings back meanwhile.
TEST(Terminal, StoppedAtTheMenuAndContinuedTheMenuComesBack)
{
    Terminal t(Terminal::as_job);
    reach_menu(t);
    const struct {
        const char* how;
        bool key;
        int sig;
        bool cooked_while_stopped;
    } stops[] = {
        {"Ctrl+Z", true, 0, true},
        {"SIGTSTP", false, SIGTSTP, true},
        {"Ctrl+Z again", true, 0, true},
        {"SIGSTOP", false, SIGSTOP, false},
    };
    for (const auto& s : stops) {
        if (s.key)
            t.type("\x1a");
        else
            ::kill(t.pid(), s.sig);
        ASSERT_TRUE(t.wait_stopped()) << s.how;
        EXPECT_EQ(t.settings_restored(), s.cooked_while_stopped) << s.how;
        ::kill(t.pid(), SIGCONT);
        ASSERT_TRUE(t.wait_for(menu_end)) << s.how;
        t.settle(200);
        std::string shown = t.take();
        EXPECT_EQ(shown.rfind("\033[H\033[2J\r\nEnter first letter for selection", 0), 0u) << s.how;
        EXPECT_EQ(occurrences(shown, menu_end), 1) << s.how;
        EXPECT_EQ(shown.find("Huh?"), std::string::npos) << s.how;
        EXPECT_FALSE(t.settings_restored()) << s.how << ": raw again";
    }

    // The key after the continue is one raw keystroke again.
    t.type("u");
    ASSERT_TRUE(t.wait_for("Change to alternate units(Yes or No) "));
    t.type("n\r");
    ASSERT_TRUE(t.wait_for(pause_prompt));
    t.type("c\r");
    ASSERT_TRUE(t.wait_for(menu_end));
    t.type("q");
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(t.settings_restored());
}

// Keys that select nothing: each gives one "Huh?" or nothing at all, and
// leaves no byte behind that could answer the pause or a later prompt.
TEST(Terminal, StrayKeysGiveOneHuhOrNothingAndLeaveNothingBehind)
{
    const struct {
        const char* name;
        std::string bytes;
        bool huh;
    } keys[] = {
        {"lone Escape", "\033", true},
        {"F1 (ESC O P)", "\033OP", true},
        {"Alt+H (ESC h)", "\033h", true},
        {"Ctrl+Up (ESC [ 1 ; 5 A)", "\033[1;5A", true},
        {"two-byte UTF-8 key", "\xc3\xa9", true},
        {"NUL key", std::string(1, '\0'), false},
    };
    Terminal t;
    reach_menu(t);
    for (const auto& k : keys) {
        t.type(k.bytes);
        if (k.huh) {
            ASSERT_TRUE(t.wait_for(pause_prompt)) << k.name;
            EXPECT_EQ(t.take(), std::string("Huh?\r\n\r\n") + pause_prompt) << k.name;
            t.type("c\r");
            ASSERT_TRUE(t.wait_for(menu_end)) << k.name;
        }
        t.settle(300);
        std::string after = t.take();
        EXPECT_EQ(occurrences(after, menu_end), k.huh ? 1 : 0) << k.name;
        EXPECT_EQ(after.find("Huh?"), std::string::npos) << k.name;
        EXPECT_EQ(after.find(pause_prompt), std::string::npos) << k.name;
    }
    // The next key and the next answer are what is typed next.
    t.type("u");
    ASSERT_TRUE(t.wait_for("Change to alternate units(Yes or No) "));
    EXPECT_EQ(t.take().rfind(" \r\n\r\nCurrently using Metric  units", 0), 0u);
    t.type("y\r");
    ASSERT_TRUE(t.wait_for(pause_prompt));
    t.type("c\r");
    ASSERT_TRUE(t.wait_for(menu_end));
    t.type("u");
    ASSERT_TRUE(t.wait_for("Change to alternate units(Yes or No) "));
    EXPECT_NE(t.take().find("Currently using English units"), std::string::npos);
    t.type("n\rc\r");
    ASSERT_TRUE(t.wait_for(menu_end));
    t.type("q");
    int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(t.settings_restored());
}
