// Hostile sessions: random menu keys and answers, from typical values to
// extremes and garbage, piped into the program. Every session must end by
// itself, with status 0 (or 1 when the input ran out inside a task),
// never by a signal, never write nan or inf, and create no file whose name
// the script did not type, but for a template's companions (the PDF, and
// in every third session, run with --svg and --dxf, its SVG and DXF).
//
// QUELMIR_SEED and QUELMIR_SESSIONS in the environment choose another
// seed and count; a failing session is kept in the temp folder and named.
#include "companions/companions.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int session_limit_ms = 30000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int session_limit_ms = 30000;
#else
constexpr int session_limit_ms = 10000;
#endif
#else
constexpr int session_limit_ms = 10000;
#endif

const char* const typical[] = {
    "10368", "10368", "2304", "5760", "24192", "1296", "22.86", "10.16", "22.86 10.16", "20",
    "15", "25", "10", "0.6", "0.4", "1.0", "0.35", "600", "100", "320", "48", "30", "40",
    "3", "5", "12.5", "290", "70", "1", "2", "4", "0.9", "0.4", "1.5", "9.5", "14.9",
};
const char* const extreme[] = {
    "0", "-1", "-10368", "1e308", "-1e308", "1e-308", "1e-320", "99999999", "32767", "32768",
    "-32768", "65536", "1e38", "1e39", "3.4e38", "0.0000001", "-0", "1e5", "25.1", "9.9",
};
const char* const garbage[] = {
    "abc", "NaN", "INF", "Infinity", "-", ".", "1e", "+", "12abc", "--5", "0x10", "%!", "()",
    "\\", "$HOME", "../x", "'", "\"", ";", "|",
};
const char* const answers[] = {"y", "Y", "yes", "n", "No", "x", "L", "F", "l", "f", "D", "c", "C"};
const char menu_keys[] = "HEDLRMIPOFNUCGTWQhedlrmipofnucgtwqJKSVXZ5?";

std::string random_word(std::mt19937& rng, std::size_t length)
{
    std::string w;
    std::uniform_int_distribution<int> letter('a', 'z');
    for (std::size_t i = 0; i < length; ++i)
        w += static_cast<char>(letter(rng));
    return w;
}

struct Script {
    std::string text;

    // A file name the script typed: the end of one of its words (a menu
    // key takes only the first character of what is typed after it), or
    // of a name in double quotes.
    bool typed(const std::string& name) const
    {
        for (auto p = text.find(name); p != std::string::npos; p = text.find(name, p + 1)) {
            auto end = p + name.size();
            if (end == text.size() || text[end] == ' ' || text[end] == '\n' || text[end] == '"')
                return true;
        }
        return false;
    }
};

std::string random_token(std::mt19937& rng)
{
    auto pick = [&](const auto& table) {
        return std::string(table[std::uniform_int_distribution<std::size_t>(
            0, std::size(table) - 1)(rng)]);
    };
    int k = std::uniform_int_distribution<int>(0, 99)(rng);
    if (k < 15)
        return std::string(1, menu_keys[std::uniform_int_distribution<std::size_t>(
                                  0, sizeof menu_keys - 2)(rng)]);
    if (k < 50)
        return pick(typical);
    if (k < 62)
        return pick(extreme);
    if (k < 70)
        return pick(garbage);
    if (k < 85)
        return pick(answers);
    if (k < 90)
        return random_word(rng, 1 + rng() % 8) + ".PS";
    if (k < 92)
        return random_word(rng, 1100 + rng() % 2000);  // longer than any buffer
    if (k < 97)
        return "";  // an empty line
    return "no-such-folder/" + random_word(rng, 4);
}

// Random keys and answers from the start.
Script make_script(std::mt19937& rng)
{
    std::ostringstream os;
    os << "\n";
    int n = std::uniform_int_distribution<int>(5, 120)(rng);
    for (int i = 0; i < n; ++i)
        os << random_token(rng) << (rng() % 3 == 0 ? " " : "\n");
    if (rng() % 4 != 0)
        os << "c\nq\n";
    return Script{os.str()};
}

// One of the scripted sessions with some of its answers replaced, dropped
// or repeated: these reach deep into the tasks, where purely random
// scripts rarely get.
Script mutate_script(std::mt19937& rng, const std::vector<std::string>& seeds)
{
    const std::string& seed = seeds[rng() % seeds.size()];
    std::ostringstream os;
    std::size_t i = 0;
    while (i < seed.size()) {
        std::size_t end = seed.find_first_of(" \n", i);
        if (end == std::string::npos)
            end = seed.size();
        std::string token = seed.substr(i, end - i);
        std::string gap = end < seed.size() ? std::string(1, seed[end]) : "";
        i = end + 1;
        int k = std::uniform_int_distribution<int>(0, 99)(rng);
        if (i > 1 && k < 12)
            token = random_token(rng);
        else if (i > 1 && k < 15)
            continue;
        else if (k < 18)
            os << token << gap;
        os << token << gap;
    }
    return Script{os.str()};
}

std::vector<std::string> session_scripts()
{
    std::vector<std::string> scripts;
    std::string dir = std::string(QUELMIR_TEST_DATA) + "/sessions";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".in") == 0)
                scripts.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(scripts.begin(), scripts.end());  // the same order on every machine
    for (std::string& name : scripts)
        name = read_file(dir + "/" + name);
    return scripts;
}

std::vector<std::string> files_in(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

struct Outcome {
    bool finished = false;
    int status = 0;
    int spawn_error = 0;  // errno of a program that could not be started
};

// The program is started with posix_spawn, which does not copy the large
// test binary's address space as fork would: starting it costs about what
// the session itself does.
Outcome run_session(const std::string& dir, const std::string& script_path, const std::string& out_path,
                    bool cutters)
{
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, script_path.c_str(), O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ::posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char svg[] = "--svg", dxf[] = "--dxf";
    char* argv[] = {const_cast<char*>(QUELMIR_BINARY), cutters ? svg : nullptr, dxf, nullptr};
    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, QUELMIR_BINARY, &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    Outcome o;
    if (failed != 0) {
        o.spawn_error = failed;
        return o;
    }
    // Waits for the end of the program, 10 s at most (30 s in a build under
    // AddressSanitizer, which runs the largest dish's sheets about ten times
    // slower, 7 s on a loaded machine): on its process file descriptor
    // where the kernel has one, else by looking now and then.
    constexpr int limit_ms = session_limit_ms;
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int ready;
        do
            ready = ::poll(&p, 1, limit_ms);
        while (ready < 0 && errno == EINTR);
        ::close(pidfd);
        if (ready > 0) {
            ::waitpid(pid, &o.status, 0);
            o.finished = true;
            return o;
        }
    } else {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid, &o.status, WNOHANG) == pid) {
                o.finished = true;
                return o;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &o.status, 0);
    return o;
}

unsigned long env_number(const char* name, unsigned long fallback)
{
    const char* v = std::getenv(name);
    return v ? std::strtoul(v, nullptr, 10) : fallback;
}

// Runs one scripted session in its own folder under dir, with --svg and
// --dxf when `cutters`; returns what went wrong, empty when nothing did.
std::string check_session(const Script& script, const std::string& dir, bool cutters)
{
    std::string work = dir + "/work";
    std::filesystem::create_directories(work);
    {
        std::ofstream(dir + "/script.in", std::ios::binary) << script.text;
    }
    Outcome o = run_session(work, dir + "/script.in", dir + "/out", cutters);
    std::string out = read_file(dir + "/out");
    std::string problems;
    if (o.spawn_error != 0)
        problems += std::string("not started: ") + std::strerror(o.spawn_error) + "; ";
    else if (!o.finished)
        problems += "did not end within " + std::to_string(session_limit_ms / 1000) + " s; ";
    else if (WIFSIGNALED(o.status))
        problems += "killed by signal " + std::to_string(WTERMSIG(o.status)) + "; ";
    else if (WEXITSTATUS(o.status) == 1) {
        if (out.find("End of input inside a task") == std::string::npos)
            problems += "status 1 without running out of input in a task; ";
    } else if (WEXITSTATUS(o.status) != 0)
        problems += "exit status " + std::to_string(WEXITSTATUS(o.status)) + "; ";
    if (!no_nan_or_inf(out))
        problems += "nan or inf on the console; ";
    const std::vector<std::string> written = files_in(work);
    auto beside_a_template = [&](const std::string& name) {
        return std::any_of(written.begin(), written.end(), [&](const std::string& t) {
            const std::string base = companion_base(t);
            return script.typed(t)
                   && (name == base + ".pdf" || (cutters && (name == base + ".svg" || name == base + ".dxf")));
        });
    };
    for (const std::string& name : written) {
        if (!script.typed(name) && !beside_a_template(name))
            problems += "stray file " + name + "; ";
        else if (!no_nan_or_inf(read_file(work + "/" + name)))
            problems += "nan or inf in file " + name + "; ";
    }
    if (problems.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    return problems;
}

}  // namespace

TEST(RandomSessions, EndCleanlyWithoutNonFiniteNumbersOrStrayFiles)
{
    const unsigned long seed = env_number("QUELMIR_SEED", 20261222);
    const unsigned long count = env_number("QUELMIR_SESSIONS", 3000);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const std::vector<std::string> seeds = session_scripts();
    ASSERT_FALSE(seeds.empty());
    std::vector<Script> scripts;
    for (unsigned long i = 0; i < count; ++i)
        scripts.push_back(i % 2 ? mutate_script(rng, seeds) : make_script(rng));

    std::string root = ::testing::TempDir() + "quelmir_random_" + std::to_string(::getpid());
    ::mkdir(root.c_str(), 0755);
    std::vector<std::string> problems(count);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency()); ++t)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;)
                problems[i] = check_session(scripts[i], root + "/s" + std::to_string(i), i % 3 == 0);
        });
    for (std::thread& w : workers)
        w.join();

    int failures = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!problems[i].empty() && ++failures <= 10)
            ADD_FAILURE() << "session " << i << " (seed " << seed << "): " << problems[i]
                          << "script kept in " << root << "/s" << i;
    if (failures == 0)
        ::rmdir(root.c_str());
}
