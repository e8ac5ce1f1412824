// The operating system as a command that runs other programs and keeps
// files of its own sees it: its environment, the programs it starts, its
// work folders and its own files, behind one interface, so that a test
// can put a fake in the system's place (system_calls()). The real one
// rests on the platform files (processes.h, folders.h, files.h and the one
// atomic writer, output_file.h). Nothing here writes to the console.
#pragma once

#include "console/output_file.h"
#include "console/processes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class System {
public:
    virtual ~System() = default;
    // An environment variable's value; none when it is unset.
    virtual std::optional<std::string> variable(const std::string& name) = 0;
    virtual bool program_succeeds(const std::vector<std::string>& words) = 0;
    virtual WatchedRun run_watched(const std::vector<std::string>& words,
                                   const std::function<void(const std::string&)>& on_line,
                                   const std::function<void()>& on_tick) = 0;
    virtual bool error_is_terminal() = 0;
    virtual std::string make_work_folder(const std::string& prefix) = 0;
    virtual bool make_folder(const std::string& path) = 0;
    virtual void remove_tree(const std::string& path) = 0;
    virtual bool own_folder_made(const std::string& path) = 0;
    virtual std::vector<std::string> names_in(const std::string& folder) = 0;
    virtual std::optional<std::string> read_own_file(const std::string& path, std::size_t largest) = 0;
    virtual bool remove_entry(const std::string& path) = 0;
    // Written whole or not at all, by the program's one atomic writer: a
    // link, FIFO, device or folder under the name is refused.
    virtual WriteStatus write_file(const std::string& path, const std::string& text) = 0;
};

// The system in force: the platform's, or a test's fake.
System& system_calls();

// Puts `fake` in the system's place for the life of the scope.
class SystemScope {
public:
    explicit SystemScope(System& fake);
    ~SystemScope();
    SystemScope(const SystemScope&) = delete;
    SystemScope& operator=(const SystemScope&) = delete;

private:
    System* before_;
};
