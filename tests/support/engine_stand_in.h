// simulate run with a stand-in for the Python that drives openEMS: it
// passes the import check, then notes that the engine was started and
// fails. A test of what simulate refuses before any work asks whether the
// engine was started.
#pragma once

#include "support/program_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

class EngineStandIn {
public:
    // In `folder`, which exists: the stand-in, an empty $TMPDIR and a cache.
    explicit EngineStandIn(std::string folder) : folder_(std::move(folder))
    {
        std::ofstream(folder_ + "/python") << "#!/bin/sh\nif [ \"$1\" = -c ]; then exit 0; fi\n"
                                              "touch \"$ENGINE_STARTED\"\nexit 3\n";
        std::filesystem::permissions(folder_ + "/python", std::filesystem::perms::owner_all);
        std::filesystem::create_directory(folder_ + "/tmp");
    }
    // `quelmir simulate ARGS` in the folder.
    ProgramRun simulate(const std::string& args) const
    {
        std::remove(started_file().c_str());
        const std::string& f = folder_;
        return run_redirected("cd " + shell_quoted(f) + " && QUELMIR_PYTHON=" + shell_quoted(f + "/python")
                                  + " ENGINE_STARTED=" + shell_quoted(started_file()) + " XDG_CACHE_HOME="
                                  + shell_quoted(f + "/cache") + " TMPDIR=" + shell_quoted(f + "/tmp") + " "
                                  + shell_quoted(program_under_test()) + " simulate " + args + " </dev/null",
                              f + "/.out", f + "/.err");
    }
    // Whether the last run started the engine.
    bool started() const { return std::filesystem::exists(started_file()); }
    // Whether a run left its work folder.
    bool work_left() const { return !std::filesystem::is_empty(folder_ + "/tmp"); }

private:
    std::string started_file() const { return folder_ + "/started"; }
    std::string folder_;
};
