// Runs the real program with arguments (and optionally piped answers) in a
// folder of its own, and keeps its exit status, standard output and error
// output apart.
#pragma once

#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ProgramRun {
    int status = -1;  // exit status, or -1 when it did not exit
    std::string out;
    std::string err;
};

// Single quotes for the shell.
inline std::string shell_quoted(const std::string& s)
{
    std::string q = "'";
    for (char ch : s)
        q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// The program that run_quelmir runs: this build's, or the command named by
// QUELMIR_TEST_PROGRAM, so that the same command lines and expectations
// can try another build of it (the Windows program under wine).
inline std::string program_under_test()
{
    const char* other = std::getenv("QUELMIR_TEST_PROGRAM");
    return other && *other ? other : QUELMIR_BINARY;
}

// Runs the shell `command` with its standard output and error going to the
// files `out` and `err`, which are read and removed.
inline ProgramRun run_redirected(const std::string& command, const std::string& out, const std::string& err)
{
    int raw = std::system((command + " >" + shell_quoted(out) + " 2>" + shell_quoted(err)).c_str());
    ProgramRun r;
    if (raw != -1 && WIFEXITED(raw))
        r.status = WEXITSTATUS(raw);
    r.out = read_file(out);
    r.err = read_file(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

// `args` is shell text, already quoted where it needs to be; `folder`
// must exist. Standard input is `answers`, or empty.
inline ProgramRun run_quelmir(const std::string& args, const std::string& folder, const std::string& answers = "")
{
    std::string in = folder + "/.stdin";
    {
        std::ofstream(in) << answers;
    }
    ProgramRun r = run_redirected("cd " + shell_quoted(folder) + " && " + shell_quoted(program_under_test()) + " "
                                      + args + " <" + shell_quoted(in),
                                  folder + "/.stdout", folder + "/.stderr");
    std::remove(in.c_str());
    return r;
}

// A fresh empty folder under the test temporary directory, of this
// process alone (CTest runs each test in a process of its own, in parallel).
inline std::string fresh_folder(const std::string& name)
{
    std::string path = testing::TempDir() + "quelmir_" + name + "_" + std::to_string(::getpid());
    std::error_code e;
    std::filesystem::remove_all(path, e);
    if (!std::filesystem::create_directories(path, e))
        ADD_FAILURE() << "cannot make " << path;
    return path;
}

// A fresh folder that is removed with everything in it at the end of scope.
struct TempFolder {
    explicit TempFolder(const std::string& name) : path(fresh_folder(name)) {}
    ~TempFolder()
    {
        std::error_code e;
        std::filesystem::remove_all(path, e);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string path;
};
