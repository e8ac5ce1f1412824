// A file the program writes for the user (template, companion, text file,
// plot), written whole or not at all. A regular file is written unnamed
// (or under a hidden temporary name) in its folder and put under its name
// only when every byte is out; a fatal signal on the way removes the
// temporary, and a kill leaves nothing where the platform can make an
// unnamed file. A name that the user typed may be a device or a FIFO,
// which is written in place and never removed, or a symbolic link, which
// is followed: the file it names gets the new content and the link stays.
// A name that the program chose (a companion's) is written only over a
// regular file that we may write: a link, a FIFO, a device, a folder or a
// read-only file there is refused and left as it is.
//
// A file that is replaced keeps its permissions (and its owner, where the
// system lets us); a new one gets what the umask leaves of read and write
// for everyone. Every step that can fail returns what went wrong; nothing
// here writes to the console. Numbers go out in the console's number
// format. Each call on the file goes through the system's interface
// (system.h): the one in force when the file is opened, or the one given.
#pragma once

#include "console/status.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

// What went wrong with one file: its name as given, the reason in the
// system's words (or ours: "it is a folder"), and whether the file was
// being created (nothing stood under the name, or something we cannot
// write into) or written.
struct WriteError : Error {
    WriteError(const std::string& name, const std::string& why, bool create, bool too_long)
        : Error{exit_bad_data, why, name}, creating(create), name_too_long(too_long)
    {
    }
    bool creating = false;
    bool name_too_long = false;
    // "could not create NAME: REASON" or "could not write NAME: REASON".
    std::string message() const;
};

using WriteStatus = std::optional<WriteError>;

// Who chose the name.
enum class NameFrom { user, program };

class System;

class OutputFile {
public:
    OutputFile();
    explicit OutputFile(System& sys);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&&) noexcept;
    OutputFile& operator=(OutputFile&&) noexcept;
    // Not committed: what was written goes, and the name keeps what it held.
    ~OutputFile();

    // An error when the file cannot be created (the name is empty, longer
    // than the console's longest text or than a folder entry may be, names
    // a folder, or its folder is missing; for a name the program chose
    // also a link, FIFO, device or read-only file). A regular file is not
    // touched before the commit.
    WriteStatus open(const std::string& name, NameFrom from = NameFrom::user);
    bool is_open() const;
    const std::string& name() const { return name_; }
    // Opened on a device or a FIFO, which is written where it stands.
    bool in_place() const { return in_place_; }

    // Writes to an unopened or committed file are lost.
    std::ostream& stream();

    // Sends out what is written so far: the first failed write's error.
    // The file stays open, still not under its name.
    WriteStatus finish();

    // Finishes, closes and puts the file under its name. On an error the
    // temporary file is gone and an earlier file of that name is as it
    // was. An unopened file gives an error whose reason is empty (its
    // opener has said so).
    WriteStatus commit();

    // Drops what was written: the name keeps what it held.
    void discard();

private:
    struct Target;
    System* sys_ = nullptr;
    std::string name_;
    bool in_place_ = false;
    std::unique_ptr<Target> target_;
};
