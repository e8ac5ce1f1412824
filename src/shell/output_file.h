// A file the program writes for the user (template, companion, text file,
// plot), written whole or not at all. A regular file is written to a
// temporary file in the same folder and renamed over the name only when
// every byte is out; a name that is not a regular file (a device, a FIFO)
// is written in place and never removed. Numbers go out in the console's
// number format.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&&) = default;
    OutputFile& operator=(OutputFile&&) = default;
    // Not committed: what was written goes, and the name keeps what it held.
    ~OutputFile();

    // False when the file cannot be created (the name is longer than the
    // console's longest text, or its folder is missing); the caller says so.
    bool open(const std::string& name);
    bool is_open() const { return file_.is_open(); }
    const std::string& name() const { return name_; }

    // Writes to an unopened file are lost.
    std::ostream& stream() { return file_; }

    // Flushes, closes and puts the file under its name. A failed write,
    // flush or close writes one line on the error stream,
    // " ERROR - could not write NAME: REASON ", and returns false.
    bool commit();

private:
    std::string name_;
    std::ofstream file_;
};
