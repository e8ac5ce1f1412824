#include "console/output_file.h"

#include "console/files.h"
#include "console/number_format.h"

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
            int code = 0;
            long w = write_some(fd_, p, n, code);
            if (w < 0 && code == EINTR)
                continue;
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
    FdOutput buffer;
    std::ostream stream{&buffer};
    PendingFile file;       // a regular file on its way
    int in_place_fd = -1;   // a device or FIFO
    std::string path;       // where the file ends up

    Target() { stream.imbue(general_numbers()); }
    ~Target() { discard(); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    void discard()
    {
        buffer.attach(-1);
        drop_pending(file);
        if (in_place_fd >= 0)
            close_descriptor(in_place_fd);
        in_place_fd = -1;
    }
};

OutputFile::OutputFile() = default;
OutputFile::OutputFile(OutputFile&&) noexcept = default;
OutputFile& OutputFile::operator=(OutputFile&&) noexcept = default;
OutputFile::~OutputFile() = default;

WriteStatus OutputFile::open(const std::string& name, NameFrom from)
{
    name_ = name;
    in_place_ = false;
    target_ = std::make_unique<Target>();
    Target& t = *target_;
    const std::string too_long = error_text(ENAMETOOLONG);
    auto fail = [&](const std::string& reason, bool creating) {
        return WriteError{name, reason, creating, reason == too_long};
    };
    if (name.empty())
        return fail(error_text(ENOENT), true);
    if (name.size() > longest_name)
        return fail(too_long, true);
    std::string reason, end = name;
    Standing s = standing(name, from == NameFrom::user, reason);
    if (s == Standing::unusable)
        return fail(reason, true);
    if (from == NameFrom::program) {
        if (const char* why = refused(s))
            return fail(why, s == Standing::folder);
        if (s == Standing::regular && !writable(name))
            return fail(error_text(EACCES), false);
    } else {
        if (s == Standing::folder)
            return fail(refused(s), true);
        if (s == Standing::device || s == Standing::fifo) {
            in_place_ = true;
            reason = open_in_place(name, t.in_place_fd);
            t.buffer.attach(t.in_place_fd);
            if (!reason.empty())
                return fail(reason, false);
            return std::nullopt;
        }
        if (!link_end(name, end))
            return fail(error_text(ELOOP), true);
        if (s == Standing::regular && !may_write(end))
            return fail(error_text(EACCES), false);
    }
    std::size_t start = file_name_start(end);
    std::string folder = end.substr(0, start), base = end.substr(start);
    if (base.empty() || base == "." || base == "..")
        return fail(refused(Standing::folder), true);
    if (base.size() > longest_entry())
        return fail(too_long, true);
    reason = path_fits(end);
    if (reason.empty())
        reason = create_pending(folder, base, t.file);
    if (!reason.empty())
        return fail(reason, s != Standing::regular);
    if (s == Standing::regular)
        keep_permissions(t.file, end);
    t.path = end;
    t.buffer.attach(t.file.fd);
    return std::nullopt;
}

bool OutputFile::is_open() const { return target_ && (target_->file.fd >= 0 || target_->in_place_fd >= 0); }

std::ostream& OutputFile::stream()
{
    if (!target_)
        target_ = std::make_unique<Target>();
    return target_->stream;
}

WriteStatus OutputFile::finish()
{
    if (!is_open())
        return WriteError{name_, "", false, false};
    Target& t = *target_;
    t.stream.flush();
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
    t.buffer.attach(-1);
    if (!status) {
        std::string reason;
        if (in_place_) {
            int fd = t.in_place_fd;
            t.in_place_fd = -1;
            if (close_descriptor(fd) != 0 && errno != EINTR)
                reason = error_text(errno);
        } else {
            reason = close_pending(t.file);
            if (reason.empty())
                reason = place_pending(t.file, t.path);
        }
        if (!reason.empty())
            status = WriteError{name_, reason, false, false};
    }
    t.discard();
    return status;
}

void OutputFile::discard()
{
    if (target_)
        target_->discard();
}
