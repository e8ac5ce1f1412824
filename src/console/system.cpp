/*
 * Routes operating system calls through one replaceable object. Callers get it from
 * system_calls(): the fake set by the innermost live SystemScope, or else the platform object,
 * which, apart from variable, hands its arguments to the free functions of the same names.
 * write_file sits above these calls and drives an OutputFile on whichever object it was called on,
 * so a fake's overrides serve it too.
 */
#include "console/system.h"

#include "console/folders.h"

#include <cstdlib>

namespace {

// The leading :: on the forwarded calls is needed: without it the name would find the member, and
// the override would call itself without end.
class PlatformSystem : public System {
public:
    std::optional<std::string> variable(const std::string& name) override
    {
        const char* value = std::getenv(name.c_str());
        // A variable set to an empty value comes back as an empty string, distinct from none. The
        // text is copied, so a later change of the environment does not reach it.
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

    Status standing(const std::string& name, bool follow, Standing& kind) override
    {
        return ::standing(name, follow, kind);
    }
    bool link_end(const std::string& name, std::string& end) override { return ::link_end(name, end); }
    bool may_write(const std::string& path) override { return ::may_write(path); }
    bool writable(const std::string& path) override { return ::writable(path); }
    std::size_t longest_entry() override { return ::longest_entry(); }
    Status path_fits(const std::string& path) override { return ::path_fits(path); }
    Status create_pending(const std::string& folder, const std::string& base, PendingFile& file) override
    {
        return ::create_pending(folder, base, file);
    }
    void keep_permissions(const PendingFile& file, const std::string& earlier) override
    {
        ::keep_permissions(file, earlier);
    }
    long write_some(int fd, const char* bytes, std::size_t n, int& error) override
    {
        return ::write_some(fd, bytes, n, error);
    }
    Status close_pending(PendingFile& file) override { return ::close_pending(file); }
    Status place_pending(PendingFile& file, const std::string& to) override { return ::place_pending(file, to); }
    void drop_pending(PendingFile& file) override { ::drop_pending(file); }
    Status open_in_place(const std::string& name, int& fd) override { return ::open_in_place(name, fd); }
    Status close_descriptor(int fd) override { return ::close_descriptor(fd); }
};

// Built on first use: a file may be written while other sources' statics
// are still being made.
System& platform()
{
    static PlatformSystem the_platform;
    return the_platform;
}
System* in_force = nullptr;

}  // namespace

WriteStatus System::write_file(const std::string& path, const std::string& text)
{
    OutputFile file(*this);
    if (WriteStatus failed = file.open(path, NameFrom::program))
        return failed;
    file.stream() << text;
    return file.commit();
}

System& system_calls() { return in_force ? *in_force : platform(); }

// before_ is initialised ahead of the body, so it takes the old pointer before the new one is
// stored. With fake B set inside the scope of fake A, B's end puts A back and A's end puts null
// back, which means the platform. Scopes must end in reverse order, and the fake, held by address,
// must outlive its scope.
SystemScope::SystemScope(System& fake) : before_(in_force) { in_force = &fake; }

SystemScope::~SystemScope() { in_force = before_; }
