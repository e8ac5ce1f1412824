// The programs the Windows build starts, as a program of its own (the
// Windows build has no GoogleTest), which also plays the programs it
// starts: a run's lines and exit codes, and a program that ends with the
// process that started it when that one is terminated, which nothing can
// handle. Exit status 0 when every case holds, else 1 with a line for
// each case that does not.
#include "console/processes.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int failed = 0;

void expect(bool holds, const char* what)
{
    if (!holds) {
        std::printf("does not hold: %s\n", what);
        ++failed;
    }
}

std::string self()
{
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, n);
}

bool gone(DWORD id)
{
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!h)
        return true;
    bool ended = ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    ::CloseHandle(h);
    return ended;
}

// Started by the check: starts a sleeper, writes its id to `file`, and is
// terminated as a kill would end it.
int parent(const std::string& file)
{
    run_watched({self(), "sleeper"},
                [&](const std::string& line) {
                    std::ofstream(file) << line << "\n";
                    ::TerminateProcess(::GetCurrentProcess(), 9);
                },
                [] {});
    return 0;
}

int check()
{
    std::vector<std::string> lines;
    WatchedRun run =
        run_watched({self(), "lines", "one two"}, [&](const std::string& l) { lines.push_back(l); }, [] {});
    expect(run.end == ProgramEnd::finished && run.status == 0, "a program that ends well is finished");
    expect(lines == std::vector<std::string>{"one two", "on errors"}, "its output and errors come line by line");
    run = run_watched({self(), "exit", "3"}, [](const std::string&) {}, [] {});
    expect(run.end == ProgramEnd::failed && run.status == 3, "a program that ends with 3 failed with 3");
    expect(run_watched({"no-such-program-here"}, [](const std::string&) {}, [] {}).end == ProgramEnd::not_started,
           "a missing program is not started");
    expect(program_succeeds({self(), "exit", "0"}) && !program_succeeds({self(), "exit", "1"}),
           "program_succeeds tells the exit code");

    // The parent is started as any program is, outside a job of ours, and
    // terminated: its sleeper must go with it.
    char folder[MAX_PATH];
    ::GetTempPathA(sizeof folder, folder);
    const std::string file = std::string(folder) + "quelmir-sleeper-" + std::to_string(::GetCurrentProcessId());
    std::string line = "\"" + self() + "\" parent \"" + file + "\"";
    STARTUPINFOA start {};
    start.cb = sizeof start;
    PROCESS_INFORMATION info {};
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &info)) {
        expect(false, "the parent starts");
        return 1;
    }
    ::WaitForSingleObject(info.hProcess, 20000);
    ::CloseHandle(info.hProcess);
    ::CloseHandle(info.hThread);
    DWORD sleeper = 0;
    std::ifstream(file) >> sleeper;
    std::remove(file.c_str());
    expect(sleeper != 0, "the sleeper was started");
    bool ended = false;
    for (int i = 0; i < 250 && !ended; ++i) {
        ended = gone(sleeper);
        if (!ended)
            ::Sleep(20);
    }
    expect(ended, "the sleeper ends with the terminated parent");
    if (!ended) {
        HANDLE h = ::OpenProcess(PROCESS_TERMINATE, FALSE, sleeper);
        if (h) {
            ::TerminateProcess(h, 1);
            ::CloseHandle(h);
        }
    }
    if (failed == 0)
        std::printf("every started-program case holds\n");
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string role = argc > 1 ? argv[1] : "";
    if (role == "lines") {
        std::printf("%s\n", argv[2]);
        std::fflush(stdout);
        std::fprintf(stderr, "on errors\n");
        return 0;
    }
    if (role == "exit")
        return std::atoi(argv[2]);
    if (role == "sleeper") {
        std::printf("%lu\n", static_cast<unsigned long>(::GetCurrentProcessId()));
        std::fflush(stdout);
        ::Sleep(60000);
        return 0;
    }
    if (role == "parent")
        return parent(argv[2]);
    return check();
}
