/*
 * Judges names by their text alone, without asking the file system. The device test and the stored
 * name both begin where the own name starts, so dots and blanks in folders do not count.
 */
#include "console/files.h"

#include <cctype>

std::size_t file_name_start(const std::string& path, NameStyle style)
{
    const char* separators = style == NameStyle::windows ? "/\\" : "/";
    std::size_t at = path.find_last_of(separators);
    std::size_t start = at == std::string::npos ? 0 : at + 1;
    // "C:horn.PS" is horn.PS in the current folder of drive C.
    bool drive = style == NameStyle::windows && path.size() >= 2 && path[1] == ':'
                 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // "C:\horn.PS" already starts at 3 and keeps it; "C:horn.PS" has no separator, so 0 becomes 2.
    if (drive && start < 2)
        start = 2;
    return start;
}

bool is_device_name(const std::string& path, NameStyle style)
{
    if (style != NameStyle::windows)
        return false;
    std::string name = path.substr(file_name_start(path, style));
    // The first dot counts, not the last: "NUL.tar.gz" leaves "NUL"; with no dot the whole name
    // stays.
    name = name.substr(0, name.find('.'));
    // Trailing blanks and a colon still name the device ("NUL :", "COM1:").
    while (!name.empty() && (name.back() == ' ' || name.back() == ':'))
        name.pop_back();
    for (char& ch : name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX")
        return true;
    // The length test shuts out "COM10" and a bare "COM" before the digit is read.
    return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0)
           && name[3] >= '1' && name[3] <= '9';
}

std::string stored_name(const std::string& path, NameStyle style)
{
    if (style != NameStyle::windows)
        return path;
    std::size_t start = file_name_start(path, style);
    std::size_t end = path.size();
    // Stopping at start keeps the folder part whole: "a/..." gives "a/".
    while (end > start && (path[end - 1] == '.' || path[end - 1] == ' '))
        --end;
    // "." and ".." are folders, not names with dots to drop.
    std::string own = path.substr(start);
    if (own == "." || own == "..")
        return path;
    return path.substr(0, end);
}
