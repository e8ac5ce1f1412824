/*
 * Finds where the file name starts in a path: just past the last separator, or at 0 without one.
 */
#include "shell/files.h"

std::size_t file_name_start(const std::string& path, NameStyle style)
{
    const char* separators = style == NameStyle::windows ? "/\\" : "/";
    std::size_t at = path.find_last_of(separators);
    std::size_t start = at == std::string::npos ? 0 : at + 1;
    // "C:horn.PS" is horn.PS in the current folder of drive C.
    bool drive = style == NameStyle::windows && path.size() >= 2 && path[1] == ':'
                 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // "C:horn.PS" has no separator, so start moves from 0 to 2; in "C:\horn.PS" it is already 3.
    if (drive && start < 2)
        start = 2;
    return start;
}
