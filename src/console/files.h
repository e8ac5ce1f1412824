// Files and file names as the platform has them: the names the companions
// are given, the comparisons of files the user named, and every system
// call that an output file makes. A name on Windows may start with a drive
// ("C:") and separate its folders with backslashes as well as slashes;
// elsewhere only a slash separates. One source per platform implements the
// calls on files (files_posix.cpp, files_windows.cpp); no other source
// asks which system it runs on. Failed calls give the reason in the
// system's words; no call writes to the console.
#pragma once

#include "console/status.h"

#include <cstddef>
#include <optional>
#include <string>

enum class NameStyle { posix, windows };
// The style of the platform the program was built for.
extern const NameStyle native_names;

// Where the last part of `path` (the file's own name) starts: after the
// last folder separator, or after a Windows drive.
std::size_t file_name_start(const std::string& path, NameStyle style = native_names);

// The name as the platform will store it: Windows drops the blanks and
// dots that end a file's own name ("horn.PS." is stored as "horn.PS");
// elsewhere the name as it is.
std::string stored_name(const std::string& path, NameStyle style = native_names);

// True when both names lead to one file that exists (through links, a
// different spelling or another folder).
bool same_file(const std::string& a, const std::string& b);

bool is_directory(const std::string& path);

// A name that Windows keeps for a device in every folder (NUL, CON, PRN,
// AUX, COM1 to COM9, LPT1 to LPT9, with any extension, in any case): it
// is written in place like a device elsewhere. Never one on POSIX.
bool is_device_name(const std::string& path, NameStyle style = native_names);

// True when the file may be written by us and its permissions leave it
// writable: a file the user made read-only counts as protected even where
// we could override that (root).
bool writable(const std::string& path);

// A program started with standard input, output or error closed would
// hand that descriptor to the first file it opens, and the console would
// then write into the template or plot: each such descriptor gets the
// empty device.
void open_closed_standard_descriptors();

// A write to a closed pipe, or past the size limit of the shell (ulimit
// -f), fails with its reason instead of ending the program, for a command
// whose output is its result.
void report_broken_pipes();

// ---- the calls of the one atomic writer ----
//
// The platform's own; the writer (output_file.h) reaches them through the
// system's interface (system.h), where a test may put a fake. A failed
// step returns its reason in the system's words, with the name it
// concerns.

// What stands under a name. With `follow`, a link counts as what it leads
// to (a dangling one as missing), as opening the name would find it.
enum class Standing { missing, regular, folder, link, fifo, device };
Status standing(const std::string& name, bool follow, Standing& kind);

// The name at the end of a chain of links from `name` (`name` itself when
// it is no link), where a file has to be put so that the links stay
// links; false when the chain cannot be followed.
bool link_end(const std::string& name, std::string& end);

// True when our permissions let us write the file.
bool may_write(const std::string& path);

// The longest name that one folder entry may have; an error when a path
// is too long for the platform as a whole.
std::size_t longest_entry();
Status path_fits(const std::string& path);

// A file being written, not yet under its name: unnamed where the
// platform can make such a file (a killed program then leaves nothing
// behind), else under a hidden temporary name beside its name, which a
// fatal signal removes before it ends the program.
struct PendingFile {
    int fd = -1;
    std::string folder;     // with its last separator; "" for the current folder
    std::string base;       // the own name of the file it is to become
    std::string temporary;  // the hidden name; "" while the file has none
};

// A hidden temporary's own name ends ".ID-XXXXXXXX.tmp", ID the process
// that made it: the tail for this process, and the process of a name
// that is such a temporary (none for any other name).
std::string temporary_tail(const std::string& letters);
std::optional<long> temporary_owner(const std::string& own_name);

// Removes the hidden temporaries in `folder` ("" for the current one)
// that are the user's own plain files and whose process is gone: a kill
// (SIGKILL, a power cut) between naming a file and renaming it leaves one.
void clear_stale_temporaries(const std::string& folder);

// Removes the hidden temporaries of the files being written; only
// async-signal-safe calls, for a handler that ends the program.
void remove_pending_files();

// Creates the pending file for a name whose folder part is `folder` and
// whose own name is `base`, first clearing the stale temporaries there.
Status create_pending(const std::string& folder, const std::string& base, PendingFile& file);

// A replaced file's permissions (and owner, where we may give it away)
// for the pending file: the user who made a template read-only for
// others, or who ran the program with sudo, finds it as it was.
void keep_permissions(const PendingFile& file, const std::string& earlier);

// Writes some of the bytes: how many, or -1 with the error's code in
// `error`. A closed pipe and the file size limit give their errors here,
// never a signal.
long write_some(int fd, const char* bytes, std::size_t n, int& error);

// The reason for an error code of write_some.
std::string error_text(int error);

// Closes the pending file's descriptor; a lost write is told at the close
// on some file systems. An unnamed file stays open until it is placed,
// since it would be lost with its descriptor.
Status close_pending(PendingFile& file);

// Puts the pending file under `to`, replacing what stood there in one
// step, and closes it.
Status place_pending(PendingFile& file, const std::string& to);

// Closes and removes what is left of a pending file.
void drop_pending(PendingFile& file);

// Opens a device or FIFO to write where it stands, and closes it.
Status open_in_place(const std::string& name, int& fd);
Status close_descriptor(int fd);
