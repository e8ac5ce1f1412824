// Folders and the files of the program's own in them: the work folders
// under $TMPDIR that a command makes for itself (named with its process
// id, so that a later run can tell the folders whose process is gone and
// clear them), a folder of the user's own made with only the user's
// access, and a file read only when it is a plain file of the user's own.
// One source per platform; nothing here writes to the console.
#pragma once

#include <optional>
#include <string>
#include <vector>

// `path` made a folder (with its parents) or already one.
bool make_folder(const std::string& path);
// The folder and all under it; a link in it is removed, never followed.
void remove_tree(const std::string& path);
// `path` a folder of the user's own, not a link; made with only the
// user's access if it was missing (its parent must stand).
bool own_folder_made(const std::string& path);
// The names in a folder, "." and ".." left out; empty when it cannot be read.
std::vector<std::string> names_in(const std::string& folder);
// True for a plain file or a folder of the user's own, not a link.
bool own_plain_file(const std::string& path);
bool own_folder(const std::string& path);
// The file's text when it is a plain file of the user's own, not a link,
// and no longer than `largest` bytes.
std::optional<std::string> read_own_file(const std::string& path, std::size_t largest);
// Removes a plain file or a link (never what it leads to); false when
// nothing was removed.
bool remove_entry(const std::string& path);

// The folder for temporary files: $TMPDIR, else the system's.
std::string temporary_folder();

// A new folder "PREFIX-ID-XXXXXX" of the user's own in the temporary
// folder (ID this process's); empty on failure. The folders of that
// prefix whose process is gone are removed first.
std::string make_work_folder(const std::string& prefix);

// Removes the folders "PREFIX-ID-..." in `base` that are the user's own
// (no link) and whose process ID is gone: a killed run leaves its work
// folder, and the next run of that prefix clears it.
void clear_stale_work_folders(const std::string& base, const std::string& prefix);

// The process id in a name "PREFIX-ID-..." of the program's own making;
// none when the name is not one.
std::optional<long> work_folder_owner(const std::string& name, const std::string& prefix);
