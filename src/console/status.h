// The one error value of the commands and of the files, returned by the
// step that failed and printed by its caller (as leveldb's Status): why it
// failed, the file it concerns (empty for none), and the exit status that
// a command ends with for it. A step that cannot fail returns no Error;
// nothing here prints.
#pragma once

#include <optional>
#include <string>

inline constexpr int exit_bad_data = 1;     // bad data, a failed run, a file that could not be written
inline constexpr int exit_usage = 2;        // a command line the command does not take
inline constexpr int exit_interrupted = 130;  // stopped by Ctrl+C or another stop signal

struct Error {
    int status = exit_bad_data;
    std::string reason;
    std::string path;
};

// None, or what went wrong.
using Status = std::optional<Error>;

// A usage error, with the pointer to --help; bad data, as it stands.
inline Error usage_error(const std::string& why) { return Error{exit_usage, why + " (see quelmir --help)", ""}; }
inline Error data_error(const std::string& why, const std::string& path = "") { return Error{exit_bad_data, why, path}; }
