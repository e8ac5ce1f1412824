#include "console/files.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const NameStyle native_names = NameStyle::posix;

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

bool is_directory(const std::string& path)
{
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool writable(const std::string& path)
{
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 && (s.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

void open_closed_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got >= 0 && got != fd) {
            ::dup2(got, fd);
            ::close(got);
        }
    }
}

void report_broken_pipes()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

std::string folder_of(const std::string& path) { return path.substr(0, file_name_start(path)); }

// A failed call's reason in the system's words.
Error failed(int error, const std::string& path) { return data_error(std::strerror(error), path); }

Standing kind_of(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return Standing::regular;
    case S_IFDIR:
        return Standing::folder;
    case S_IFLNK:
        return Standing::link;
    case S_IFIFO:
        return Standing::fifo;
    default:
        return Standing::device;  // character and block devices, sockets
    }
}

// ---- the hidden temporaries that a fatal signal removes ----
//
// A fixed table, so that the handler reads no memory that is being
// allocated: a slot's path is complete before its flag says so.

constexpr int slots = 16;
constexpr std::size_t slot_size = PATH_MAX + 1;
char pending_paths[slots][slot_size];
volatile std::sig_atomic_t pending_used[slots];

constexpr int cleaned_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ, SIGALRM, SIGUSR1, SIGUSR2};

extern "C" void remove_pending_and_end(int sig)
{
    int saved = errno;
    remove_pending_files();
    // Then the default action, which ends the program by this signal; it
    // is held until we return.
    std::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = saved;
}

// Our handler where a signal would end the program by its default action.
// A signal that is ignored stays ignored, and one that has a handler of
// its own keeps it: the terminal's removes the files itself, and another
// (a test harness's) may not end the program at all.
void watch_signals()
{
    for (int sig : cleaned_signals) {
        struct sigaction now {};
        ::sigaction(sig, nullptr, &now);
        if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)
            continue;
        struct sigaction ours {};
        ours.sa_handler = remove_pending_and_end;
        sigemptyset(&ours.sa_mask);
        for (int other : cleaned_signals)
            sigaddset(&ours.sa_mask, other);
        ours.sa_flags = SA_RESTART;
        ::sigaction(sig, &ours, nullptr);
    }
}

}  // namespace

void remove_pending_files()
{
    for (int i = 0; i < slots; ++i)
        if (pending_used[i])
            ::unlink(pending_paths[i]);
}

namespace {

// Every signal that the handler takes is held while the table changes.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t all;
        sigemptyset(&all);
        for (int sig : cleaned_signals)
            sigaddset(&all, sig);
        ::sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

void remember(const std::string& path)
{
    SignalsHeld held;
    watch_signals();
    if (path.size() >= slot_size)
        return;
    for (int i = 0; i < slots; ++i)
        if (!pending_used[i]) {
            std::memcpy(pending_paths[i], path.c_str(), path.size() + 1);
            pending_used[i] = 1;
            return;
        }
}

void forget(const std::string& path)
{
    SignalsHeld held;
    for (int i = 0; i < slots; ++i)
        if (pending_used[i] && path == pending_paths[i])
            pending_used[i] = 0;
}

// A name of our own beside the target, hidden in a folder listing, short
// enough for any target name the folder takes.
std::string temporary_name(const std::string& folder, const std::string& base)
{
    static std::minstd_rand pick(static_cast<std::minstd_rand::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (::getpid() * 2654435761u)));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string random;
    for (int i = 0; i < 8; ++i)
        random += letters[pick() % (sizeof letters - 1)];
    std::string tail = temporary_tail(random);
    return folder + "." + base.substr(0, NAME_MAX - 1 - tail.size()) + tail;
}

// Links the file under a fresh hidden name, taking another when someone
// else holds the one picked.
Status name_it(PendingFile& file, const std::string& base, bool unnamed)
{
    for (int tries = 0; tries < 100; ++tries) {
        std::string temporary = temporary_name(file.folder, base);
        // Remembered first: a signal between the call and the bookkeeping
        // finds the name in the table.
        remember(temporary);
        int got = -1;
        if (unnamed) {
            std::string self = "/proc/self/fd/" + std::to_string(file.fd);
            got = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
        } else {
            int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd >= 0) {
                file.fd = fd;
                got = 0;
            }
        }
        if (got == 0) {
            file.temporary = temporary;
            return std::nullopt;
        }
        int error = errno;
        forget(temporary);
        if (error != EEXIST)
            return failed(error, temporary);
    }
    return failed(EEXIST, file.folder + base);
}

}  // namespace

Status standing(const std::string& name, bool follow, Standing& kind)
{
    struct stat st {};
    kind = Standing::missing;
    if ((follow ? ::stat(name.c_str(), &st) : ::lstat(name.c_str(), &st)) == 0)
        kind = kind_of(st.st_mode);
    else if (errno != ENOENT)
        return failed(errno, name);
    return std::nullopt;
}

bool link_end(const std::string& name, std::string& end)
{
    // What the kernel finds under the name, links and all: a pipe or a
    // terminal behind /dev/stdout has no path of its own to follow.
    struct stat st {};
    const bool exists = ::stat(name.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return false;
    end = name;
    // As many links as the kernel itself follows.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat at {};
        if (::lstat(end.c_str(), &at) != 0)
            return errno == ENOENT && !exists;
        if (!S_ISLNK(at.st_mode))
            // The file that the kernel found, and no other reached in a race.
            return exists && at.st_dev == st.st_dev && at.st_ino == st.st_ino;
        std::vector<char> link(static_cast<std::size_t>(at.st_size > 0 ? at.st_size : 255) + 2);
        ssize_t n = ::readlink(end.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size())
            return false;
        std::string to(link.data(), static_cast<std::size_t>(n));
        end = to[0] == '/' ? to : folder_of(end) + to;
    }
    return false;
}

bool may_write(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::size_t longest_entry() { return NAME_MAX; }

Status path_fits(const std::string& path)
{
    return path.size() < PATH_MAX ? Status() : failed(ENAMETOOLONG, path);
}

Status create_pending(const std::string& folder, const std::string& base, PendingFile& file)
{
    file = PendingFile();
    file.folder = folder;
    file.base = base;
    clear_stale_temporaries(folder);
#ifdef O_TMPFILE
    // Linux: a file without a name until it is complete, when /proc can
    // give it one; elsewhere, or where the file system has no such files,
    // the named temporary.
    if (::access("/proc/self/fd", X_OK) == 0) {
        file.fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (file.fd >= 0)
            return std::nullopt;
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS || errno == ENOSPC)
            return failed(errno, folder + base);
    }
#endif
    return name_it(file, base, false);
}

void keep_permissions(const PendingFile& file, const std::string& earlier)
{
    struct stat st {};
    if (::stat(earlier.c_str(), &st) != 0)
        return;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        if (::fchown(file.fd, st.st_uid, st.st_gid) != 0) {
            // Not ours to give away: the file becomes ours, as any new one.
        }
    }
    ::fchmod(file.fd, st.st_mode & 0777);
}

long write_some(int fd, const char* bytes, std::size_t n, int& error)
{
    // A FIFO whose reader has gone answers with SIGPIPE, a file past the
    // size limit with SIGXFSZ; either would end the program, and we take
    // EPIPE or EFBIG instead and say so.
    struct sigaction ignore {}, pipe_before {}, size_before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &pipe_before);
    ::sigaction(SIGXFSZ, &ignore, &size_before);
    ssize_t w = ::write(fd, bytes, n);
    error = errno;
    ::sigaction(SIGXFSZ, &size_before, nullptr);
    ::sigaction(SIGPIPE, &pipe_before, nullptr);
    return static_cast<long>(w);
}

std::string error_text(int error) { return std::strerror(error); }

Status close_pending(PendingFile& file)
{
    // An unnamed file would be lost with its descriptor: it is closed once
    // it has its name. Only network file systems tell of a lost write at
    // the close, and they make no unnamed files.
    if (file.fd < 0 || file.temporary.empty())
        return std::nullopt;
    int fd = file.fd;
    file.fd = -1;
    return ::close(fd) != 0 && errno != EINTR ? failed(errno, file.temporary) : Status();
}

Status place_pending(PendingFile& file, const std::string& to)
{
    if (file.temporary.empty() && file.fd >= 0) {
        // A new name takes the file in one step, with no temporary name
        // for a kill to leave; one that stands already is replaced through
        // a hidden name.
        std::string self = "/proc/self/fd/" + std::to_string(file.fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(file.fd);
            file.fd = -1;
            return std::nullopt;
        }
        if (errno != EEXIST)
            return failed(errno, to);
        Status named = name_it(file, file.base, true);
        ::close(file.fd);
        file.fd = -1;
        if (named)
            return named;
    }
    if (std::rename(file.temporary.c_str(), to.c_str()) != 0)
        return failed(errno, to);
    forget(file.temporary);
    file.temporary.clear();
    return std::nullopt;
}

void drop_pending(PendingFile& file)
{
    if (file.fd >= 0)
        ::close(file.fd);
    file.fd = -1;
    if (!file.temporary.empty()) {
        ::unlink(file.temporary.c_str());
        forget(file.temporary);
    }
    file.temporary.clear();
}

Status open_in_place(const std::string& name, int& fd)
{
    fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return fd >= 0 ? Status() : failed(errno, name);
}

Status close_descriptor(int fd) { return ::close(fd) != 0 && errno != EINTR ? failed(errno, "") : Status(); }
