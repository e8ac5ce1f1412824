#include "console/output_file.h"

#include "console/console.h"
#include "console/files.h"
#include "console/number_format.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <streambuf>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <climits>
#include <csignal>
#include <unistd.h>
#endif

namespace {

// ---- what each system calls the few file operations we need ----

#ifdef _WIN32

using Written = int;
Written write_fd(int fd, const char* p, std::size_t n)
{
    return ::_write(fd, p, static_cast<unsigned>(n > 1u << 30 ? 1u << 30 : n));
}
int close_fd(int fd) { return ::_close(fd); }
void remove_file(const std::string& path) { ::_unlink(path.c_str()); }
int process_id() { return ::_getpid(); }
constexpr std::size_t longest_base = 255;

int create_exclusive(const std::string& path)
{
    return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

int open_in_place(const std::string& path) { return ::_open(path.c_str(), _O_WRONLY | _O_BINARY); }

std::string last_error() { return std::system_category().message(static_cast<int>(::GetLastError())); }

#else

using Written = ssize_t;

// A FIFO whose reader has gone answers a write with SIGPIPE, which would
// end the program; we take the EPIPE instead and say so.
Written write_fd(int fd, const char* p, std::size_t n)
{
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    Written w = ::write(fd, p, n);
    int error = errno;
    ::sigaction(SIGPIPE, &before, nullptr);
    errno = error;
    return w;
}
int close_fd(int fd) { return ::close(fd); }
void remove_file(const std::string& path) { ::unlink(path.c_str()); }
int process_id() { return static_cast<int>(::getpid()); }
constexpr std::size_t longest_base = NAME_MAX;

int create_exclusive(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}

int open_in_place(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }

std::string last_error() { return std::strerror(errno); }

#endif

// The folder part of a path, with its last separator ("" for a bare name).
std::string folder_of(const std::string& path) { return path.substr(0, file_name_start(path)); }

// What stands under a name once its links are followed: `path` is where
// the bytes land.
struct Found {
    enum Kind { missing, regular, folder, other, unusable } kind = unusable;
    std::string path;
    struct stat st {};
};

Found find_target(const std::string& name)
{
    Found f;
    f.path = name;
    // The C library finds no file under a Windows device name.
    if (is_device_name(name)) {
        f.kind = Found::other;
        return f;
    }
    // What the kernel finds under the name, links and all: a pipe or a
    // terminal behind /dev/stdout has no path of its own to follow.
    const bool exists = ::stat(name.c_str(), &f.st) == 0;
    if (!exists && errno != ENOENT)
        return f;
    if (exists && (f.st.st_mode & S_IFMT) != S_IFREG) {
        f.kind = (f.st.st_mode & S_IFMT) == S_IFDIR ? Found::folder : Found::other;
        return f;
    }
#ifndef _WIN32
    // A regular file, or none yet: the temporary goes beside the end of
    // the chain of links, as many as the kernel itself follows.
    struct stat at {};
    bool found_end = false;
    for (int hops = 0; hops <= 40; ++hops) {
        if (::lstat(f.path.c_str(), &at) != 0) {
            if (errno != ENOENT)
                return f;
            found_end = !exists;
            break;
        }
        if (!S_ISLNK(at.st_mode)) {
            // The file that the kernel found, and no other reached in a race.
            found_end = exists && at.st_dev == f.st.st_dev && at.st_ino == f.st.st_ino;
            break;
        }
        std::vector<char> link(static_cast<std::size_t>(at.st_size > 0 ? at.st_size : 255) + 2);
        ssize_t n = ::readlink(f.path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size())
            return f;
        std::string to(link.data(), static_cast<std::size_t>(n));
        f.path = to[0] == '/' ? to : folder_of(f.path) + to;
    }
    if (!found_end)
        return f;
#endif
    f.kind = exists ? Found::regular : Found::missing;
    return f;
}

bool may_write(const Found& f)
{
#ifdef _WIN32
    return ::_access(f.path.c_str(), 2) == 0;
#else
    return ::access(f.path.c_str(), W_OK) == 0;
#endif
}

// A replaced file keeps its permissions and, where we may give it away,
// its owner: the user who made a template read-only for others, or who
// ran the program with sudo, finds it as it was.
void keep_mode([[maybe_unused]] int fd, [[maybe_unused]] const Found& earlier)
{
#ifndef _WIN32
    if (earlier.st.st_uid != ::geteuid() || earlier.st.st_gid != ::getegid()) {
        if (::fchown(fd, earlier.st.st_uid, earlier.st.st_gid) != 0) {
            // Not ours to give away: the file becomes ours, as any new one.
        }
    }
    ::fchmod(fd, earlier.st.st_mode & 0777);
#endif
}

// A name of our own beside the target, hidden in a folder listing, short
// enough for any target name the folder takes.
std::string temporary_name(const std::string& folder, const std::string& base)
{
    static std::minstd_rand pick(static_cast<std::minstd_rand::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (process_id() * 2654435761u)));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tail = ".";
    for (int i = 0; i < 8; ++i)
        tail += letters[pick() % (sizeof letters - 1)];
    return folder + "." + base.substr(0, longest_base - 1 - tail.size() - 4) + tail + ".tmp";
}

// The file's bytes go straight to its descriptor, so that the first
// error is kept with its reason (errno); after it nothing more is written.
class FdOutput : public std::streambuf {
public:
    FdOutput() : buffer_(65536) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    void attach(int fd) { fd_ = fd; }
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain()
    {
        const char* p = pbase();
        std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        if (fd_ < 0 && error_ == 0)
            error_ = EBADF;
        while (n > 0 && error_ == 0) {
            Written w = write_fd(fd_, p, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                error_ = w < 0 ? errno : EIO;
                break;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0;
    }

    int fd_ = -1;
    int error_ = 0;
    std::vector<char> buffer_;
};

}  // namespace

struct OutputFile::Target {
    FdOutput buffer;
    std::ostream stream{&buffer};
    int fd = -1;
    std::string path;       // where the file ends up
    std::string temporary;  // empty when the file is written in place

    Target() { stream.imbue(general_numbers()); }
    ~Target() { discard(); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    void discard()
    {
        buffer.attach(-1);
        if (fd >= 0)
            close_fd(fd);
        fd = -1;
        if (!temporary.empty())
            remove_file(temporary);
        temporary.clear();
    }
};

OutputFile::OutputFile() = default;
OutputFile::OutputFile(OutputFile&&) noexcept = default;
OutputFile& OutputFile::operator=(OutputFile&&) noexcept = default;
OutputFile::~OutputFile() = default;

bool OutputFile::open(const std::string& name)
{
    name_ = name;
    in_place_ = false;
    target_ = std::make_unique<Target>();
    Target& t = *target_;
    if (name.empty() || name.size() > Console::max_text)
        return false;
    Found f = find_target(name);
    switch (f.kind) {
    case Found::unusable:
    case Found::folder:
        return false;
    case Found::other:
        in_place_ = true;
        t.fd = open_in_place(name);
        t.buffer.attach(t.fd);
        return t.fd >= 0;
    case Found::regular:
        if (!may_write(f))
            return false;
        break;
    case Found::missing:
        break;
    }
    std::string folder = folder_of(f.path);
    std::string base = f.path.substr(folder.size());
    if (base.empty() || base == "." || base == ".." || base.size() > longest_base)
        return false;
    // O_EXCL: a name someone else took meanwhile is theirs; take another.
    for (int tries = 0; tries < 100 && t.fd < 0; ++tries) {
        std::string temporary = temporary_name(folder, base);
        t.fd = create_exclusive(temporary);
        if (t.fd >= 0)
            t.temporary = temporary;
        else if (errno != EEXIST)
            return false;
    }
    if (t.fd < 0)
        return false;
    if (f.kind == Found::regular)
        keep_mode(t.fd, f);
    t.path = f.path;
    t.buffer.attach(t.fd);
    return true;
}

bool OutputFile::is_open() const { return target_ && target_->fd >= 0; }

std::ostream& OutputFile::stream()
{
    if (!target_)
        target_ = std::make_unique<Target>();
    return target_->stream;
}

bool OutputFile::commit()
{
    if (!is_open())
        return false;
    Target& t = *target_;
    t.stream.flush();
    std::string reason;
    if (t.buffer.error() != 0)
        reason = std::strerror(t.buffer.error());
    else if (!t.stream.good())
        reason = std::strerror(EIO);
    int fd = t.fd;
    t.fd = -1;
    t.buffer.attach(-1);
    // Network file systems may tell of a lost write only at the close.
    if (close_fd(fd) != 0 && errno != EINTR && reason.empty())
        reason = std::strerror(errno);
    if (reason.empty() && !t.temporary.empty()) {
        reason = replace_file(t.temporary, t.path) ? "" : last_error();
        if (reason.empty())
            t.temporary.clear();
    }
    if (reason.empty())
        return true;
    t.discard();
    console().err << " ERROR - could not write " << name_ << ": " << reason << " \n";
    return false;
}
