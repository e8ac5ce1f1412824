/*
 * Carries text from an ostream through a buffer to a descriptor that System supplies. What stands
 * under the name decides in open() whether bytes go in place to a device or FIFO, or into a
 * pending file in the destination's folder. finish() flushes and reports the first failure, and
 * commit() builds on it: it detaches the buffer, closes the descriptor and places a pending file
 * under its resolved path. One heap-held Target holds the buffer, stream and descriptors, and
 * destroying it drops whatever was not committed.
 */
#include "console/output_file.h"

#include "console/files.h"
#include "console/number_format.h"
#include "console/system.h"

#include <cerrno>
#include <memory>
#include <streambuf>
#include <vector>

namespace {

// As the console's longest text: a name typed longer was cut short.
constexpr std::size_t longest_name = 1023;

// The file's bytes go straight to its descriptor, so that the first
// error is kept with its code; after it nothing more is written.
class FdOutput : public std::streambuf {
public:
    // The buffer is left unset: zeroing 64 KiB for each file cost the menu
    // session a tenth of its instructions.
    FdOutput() : buffer_(new char[size]) { setp(buffer_.get(), buffer_.get() + size); }
    // Neither drains nor clears error_, so a clean start needs the new Target that open() makes.
    void attach(System* sys, int fd)
    {
        sys_ = sys;
        fd_ = fd;
    }
    int error() const { return error_; }

protected:
    // Runs when the buffer is full. A successful drain() leaves room for `c`; an eof `c` only
    // drains, and not_eof() turns it into a success value.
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
    // Goes on after short writes: of 65536 bytes, a write that takes 40000 leaves 25536 for the
    // next turn. The buffer is emptied even on failure, so later text is dropped while error_
    // keeps the first code.
    bool drain()
    {
        const char* p = pbase();
        std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        // A detached buffer stops here, before the loop could use the null sys_.
        if (fd_ < 0 && error_ == 0)
            error_ = EBADF;
        while (n > 0 && error_ == 0) {
            int code = 0;
            long w = sys_->write_some(fd_, p, n, code);
            if (w < 0 && code == EINTR)
                continue;
            // A write of 0 bytes sets no code and could repeat forever, so it counts as EIO.
            if (w <= 0) {
                error_ = w < 0 ? code : EIO;
                break;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        setp(buffer_.get(), buffer_.get() + size);
        return error_ == 0;
    }

    System* sys_ = nullptr;
    int fd_ = -1;
    int error_ = 0;
    static constexpr std::size_t size = 65536;
    std::unique_ptr<char[]> buffer_;
};

// What stands under a name that the program chose, in our words, when it
// is not a regular file that may be replaced or a free name.
const char* refused(Standing s)
{
    switch (s) {
    case Standing::folder:
        return "it is a folder";
    case Standing::link:
        return "it is a symbolic link, which is left as it is";
    case Standing::fifo:
        return "it is a FIFO, which is left as it is";
    case Standing::device:
        return "it is a device, which is left as it is";
    default:
        return nullptr;
    }
}

}  // namespace

std::string WriteError::message() const
{
    return std::string(creating ? "could not create " : "could not write ") + path + ": " + reason;
}

struct OutputFile::Target {
    explicit Target(System& s) : sys(s) { stream.imbue(general_numbers()); }
    System& sys;
    // Declared before `stream`, which holds its address, so it is built first and destroyed last.
    FdOutput buffer;
    std::ostream stream{&buffer};
    PendingFile file;       // a regular file on its way
    int in_place_fd = -1;   // a device or FIFO
    std::string path;       // where the file ends up

    ~Target() { discard(); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Detaches first, so that text still buffered cannot reach a descriptor that is being closed.
    // commit() and the destructor may both come here; the -1 keeps in_place_fd from being closed
    // twice.
    void discard()
    {
        buffer.attach(nullptr, -1);
        sys.drop_pending(file);
        if (in_place_fd >= 0)
            sys.close_descriptor(in_place_fd);
        in_place_fd = -1;
    }
};

OutputFile::OutputFile() = default;
OutputFile::OutputFile(System& sys) : sys_(&sys) {}
OutputFile::OutputFile(OutputFile&&) noexcept = default;
OutputFile& OutputFile::operator=(OutputFile&&) noexcept = default;
OutputFile::~OutputFile() = default;

WriteStatus OutputFile::open(const std::string& name, NameFrom from)
{
    name_ = name;
    in_place_ = false;
    // The assignment destroys an earlier Target, dropping its uncommitted file and ending any
    // reference taken from stream().
    target_ = std::make_unique<Target>(sys_ ? *sys_ : system_calls());
    Target& t = *target_;
    System& sys = t.sys;
    const std::string too_long = error_text(ENAMETOOLONG);
    // name_too_long is found by comparing texts, so a reason that System returns in the same words
    // sets it too.
    auto fail = [&](const std::string& reason, bool creating) {
        return WriteError{name, reason, creating, reason == too_long};
    };
    if (name.empty())
        return fail(error_text(ENOENT), true);
    if (name.size() > longest_name)
        return fail(too_long, true);
    // Where the file will really go: the name itself, unless a name from the user is a link to
    // follow.
    std::string end = name;
    Standing s = Standing::missing;
    if (Status unusable = sys.standing(name, from == NameFrom::user, s))
        return fail(unusable->reason, true);
    if (from == NameFrom::program) {
        if (const char* why = refused(s))
            return fail(why, s == Standing::folder);
        if (s == Standing::regular && !sys.writable(name))
            return fail(error_text(EACCES), false);
    } else {
        if (s == Standing::folder)
            return fail(refused(s), true);
        if (s == Standing::device || s == Standing::fifo) {
            in_place_ = true;
            Status opened = sys.open_in_place(name, t.in_place_fd);
            t.buffer.attach(&sys, t.in_place_fd);
            if (opened)
                return fail(opened->reason, false);
            return std::nullopt;
        }
        if (!sys.link_end(name, end))
            return fail(error_text(ELOOP), true);
        if (s == Standing::regular && !sys.may_write(end))
            return fail(error_text(EACCES), false);
    }
    // A start of 6 splits "plots/a.svg" into "plots/" and "a.svg"; "plots/" alone leaves an empty
    // base and is refused as a folder.
    std::size_t start = file_name_start(end);
    std::string folder = end.substr(0, start), base = end.substr(start);
    if (base.empty() || base == "." || base == "..")
        return fail(refused(Standing::folder), true);
    if (base.size() > sys.longest_entry())
        return fail(too_long, true);
    // Checked before anything is created, so a path that does not fit leaves no pending file.
    Status made = sys.path_fits(end);
    if (!made)
        made = sys.create_pending(folder, base, t.file);
    if (made)
        return fail(made->reason, s != Standing::regular);
    if (s == Standing::regular)
        sys.keep_permissions(t.file, end);
    t.path = end;
    t.buffer.attach(&sys, t.file.fd);
    return std::nullopt;
}

bool OutputFile::is_open() const { return target_ && (target_->file.fd >= 0 || target_->in_place_fd >= 0); }

std::ostream& OutputFile::stream()
{
    // Without a descriptor, text written here fails with EBADF at the first drain.
    if (!target_)
        target_ = std::make_unique<Target>(sys_ ? *sys_ : system_calls());
    return target_->stream;
}

WriteStatus OutputFile::finish()
{
    if (!is_open())
        return WriteError{name_, "", false, false};
    Target& t = *target_;
    t.stream.flush();
    // Asked before the stream's own state, which knows only that something failed, not the code.
    if (t.buffer.error() != 0)
        return WriteError{name_, error_text(t.buffer.error()), false, false};
    if (!t.stream.good())
        return WriteError{name_, error_text(EIO), false, false};
    return std::nullopt;
}

WriteStatus OutputFile::commit()
{
    WriteStatus status = finish();
    if (!is_open())
        return status;
    Target& t = *target_;
    // Once closed, the descriptor's number may be given to another file, so the buffer lets go of
    // it first.
    t.buffer.attach(nullptr, -1);
    if (!status) {
        Status placed;
        if (in_place_) {
            int fd = t.in_place_fd;
            // Cleared before the close, so that discard() below does not close it again even if
            // the close fails.
            t.in_place_fd = -1;
            placed = t.sys.close_descriptor(fd);
        } else {
            // A write error may show only at the close, so a failed close keeps the file from
            // being placed.
            placed = t.sys.close_pending(t.file);
            if (!placed)
                placed = t.sys.place_pending(t.file, t.path);
        }
        if (placed)
            status = WriteError{name_, placed->reason, false, false};
    }
    t.discard();
    return status;
}

void OutputFile::discard()
{
    if (target_)
        target_->discard();
}
