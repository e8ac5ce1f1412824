// Files and file names as the platform has them, for the code that names
// companion files and compares or replaces files the user named. A name
// on Windows may start with a drive ("C:") and separate its folders with
// backslashes as well as slashes; elsewhere only a slash separates. One
// source per platform implements the calls on files.
#pragma once

#include <cstddef>
#include <string>

enum class NameStyle { posix, windows };
// The style of the platform the program was built for.
extern const NameStyle native_names;

// Where the last part of `path` (the file's own name) starts: after the
// last folder separator, or after a Windows drive.
std::size_t file_name_start(const std::string& path, NameStyle style = native_names);

// True when both names lead to one file that exists (through links, a
// different spelling or another folder).
bool same_file(const std::string& a, const std::string& b);

bool is_directory(const std::string& path);

// A name that Windows keeps for a device in every folder (NUL, CON, PRN,
// AUX, COM1 to COM9, LPT1 to LPT9, with any extension, in any case): it
// is written in place like a device elsewhere. Never one on POSIX.
bool is_device_name(const std::string& path, NameStyle style = native_names);

// Puts the file `from` under the name `to`, replacing what `to` held, in
// one step where the platform can: false when it could not.
bool replace_file(const std::string& from, const std::string& to);

// True when the file may be written by us and its permissions leave it
// writable: a file the user made read-only counts as protected even where
// we could override that (root).
bool writable(const std::string& path);
