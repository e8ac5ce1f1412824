// A file the program writes for the user (template, companion, text file,
// plot), written whole or not at all. A regular file is written to a
// temporary file in the same folder and renamed over the name only when
// every byte is out; a name that is not a regular file (a device, a FIFO)
// is written in place and never removed. Numbers go out in the console's
// number format.
//
// A symbolic link is followed to the file it names: that file gets the new
// content, the link stays a link. A file that is replaced keeps its
// permissions (and its owner, where the system lets us); a new one gets
// what the umask leaves of read and write for everyone. A file that we may
// not write, and a folder in which no file may be created, count as a file
// that cannot be created.
#pragma once

#include <memory>
#include <ostream>
#include <string>

class OutputFile {
public:
    OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&&) noexcept;
    OutputFile& operator=(OutputFile&&) noexcept;
    // Not committed: what was written goes, and the name keeps what it held.
    ~OutputFile();

    // False when the file cannot be created (the name is empty, longer than
    // the console's longest text or than a folder entry may be, names a
    // folder, or its folder is missing); the caller says so. A regular file
    // is not touched before the commit.
    bool open(const std::string& name);
    bool is_open() const;
    const std::string& name() const { return name_; }
    // Opened on a device or a FIFO, which is written where it stands.
    bool in_place() const { return in_place_; }

    // Writes to an unopened or committed file are lost.
    std::ostream& stream();

    // Flushes, closes and puts the file under its name. A failed write,
    // flush or close writes one line on the error stream,
    // " ERROR - could not write NAME: REASON ", and returns false; the
    // temporary file is gone and an earlier file of that name is as it
    // was. An unopened file returns false and writes nothing (its opener
    // has said so).
    bool commit();

private:
    struct Target;
    std::string name_;
    bool in_place_ = false;
    std::unique_ptr<Target> target_;
};
