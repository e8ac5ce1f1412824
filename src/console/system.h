// The operating system as the program sees it: its environment, the
// programs it starts, its work folders, its own files and the calls of
// the one atomic writer (output_file.h) that every file the program
// writes goes through, behind one interface, so that a test can put a
// fake in the system's place (system_calls()). The real one rests on the
// platform files (processes.h, folders.h, files.h). Nothing here writes
// to the console.
#pragma once

#include "console/files.h"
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
    // Written whole or not at all, by the program's one atomic writer on
    // this system's calls: a link, FIFO, device, folder or read-only file
    // under the name is refused.
    virtual WriteStatus write_file(const std::string& path, const std::string& text);

    // ---- the atomic writer's calls, as files.h has them ----
    virtual Status standing(const std::string& name, bool follow, Standing& kind) = 0;
    virtual bool link_end(const std::string& name, std::string& end) = 0;
    virtual bool may_write(const std::string& path) = 0;
    virtual bool writable(const std::string& path) = 0;
    virtual std::size_t longest_entry() = 0;
    virtual Status path_fits(const std::string& path) = 0;
    virtual Status create_pending(const std::string& folder, const std::string& base, PendingFile& file) = 0;
    virtual void keep_permissions(const PendingFile& file, const std::string& earlier) = 0;
    virtual long write_some(int fd, const char* bytes, std::size_t n, int& error) = 0;
    virtual Status close_pending(PendingFile& file) = 0;
    virtual Status place_pending(PendingFile& file, const std::string& to) = 0;
    virtual void drop_pending(PendingFile& file) = 0;
    virtual Status open_in_place(const std::string& name, int& fd) = 0;
    virtual Status close_descriptor(int fd) = 0;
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
