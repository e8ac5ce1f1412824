#include "console/system.h"

#include "console/folders.h"

#include <cstdlib>

namespace {

class PlatformSystem : public System {
public:
    std::optional<std::string> variable(const std::string& name) override
    {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    bool program_succeeds(const std::vector<std::string>& words) override { return ::program_succeeds(words); }
    WatchedRun run_watched(const std::vector<std::string>& words, const std::function<void(const std::string&)>& on_line,
                           const std::function<void()>& on_tick) override
    {
        return ::run_watched(words, on_line, on_tick);
    }
    bool error_is_terminal() override { return ::error_is_terminal(); }
    std::string make_work_folder(const std::string& prefix) override { return ::make_work_folder(prefix); }
    bool make_folder(const std::string& path) override { return ::make_folder(path); }
    void remove_tree(const std::string& path) override { ::remove_tree(path); }
    bool own_folder_made(const std::string& path) override { return ::own_folder_made(path); }
    std::vector<std::string> names_in(const std::string& folder) override { return ::names_in(folder); }
    std::optional<std::string> read_own_file(const std::string& path, std::size_t largest) override
    {
        return ::read_own_file(path, largest);
    }
    bool remove_entry(const std::string& path) override { return ::remove_entry(path); }
    WriteStatus write_file(const std::string& path, const std::string& text) override
    {
        OutputFile file;
        if (WriteStatus failed = file.open(path, NameFrom::program))
            return failed;
        file.stream() << text;
        return file.commit();
    }
};

PlatformSystem platform;
System* in_force = &platform;

}  // namespace

System& system_calls() { return *in_force; }

SystemScope::SystemScope(System& fake) : before_(in_force) { in_force = &fake; }

SystemScope::~SystemScope() { in_force = before_; }
