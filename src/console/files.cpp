/*
 * Finds the file's own name within a path, applies the Windows naming rules to it, and recognises
 * leftover temporaries by their names. The device and stored-name rules both build on
 * file_name_start and change nothing for posix names. temporary_tail puts the process id into a
 * name and temporary_owner reads it back, so clear_stale_temporaries can tell whose file it was.
 */
#include "console/files.h"

#include "console/folders.h"
#include "console/processes.h"

#include <cctype>

std::size_t file_name_start(const std::string& path, NameStyle style)
{
    const char* separators = style == NameStyle::windows ? "/\\" : "/";
    std::size_t at = path.find_last_of(separators);
    std::size_t start = at == std::string::npos ? 0 : at + 1;
    // "C:horn.PS" is horn.PS in the current folder of drive C.
    bool drive = style == NameStyle::windows && path.size() >= 2 && path[1] == ':'
                 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // A separator after the drive already puts start past 2, so only a bare prefix matters:
    // C:horn.PS moves from 0 to 2.
    if (drive && start < 2)
        start = 2;
    return start;
}

bool is_device_name(const std::string& path, NameStyle style)
{
    if (style != NameStyle::windows)
        return false;
    std::string name = path.substr(file_name_start(path, style));
    // Cutting at the first dot, not the last, makes nul.tar.gz match NUL.
    name = name.substr(0, name.find('.'));
    // Trailing blanks and a colon still name the device ("NUL :", "COM1:").
    while (!name.empty() && (name.back() == ' ' || name.back() == ':'))
        name.pop_back();
    // The cast keeps bytes above 127 from reaching toupper as negative values, which it does not
    // accept.
    for (char& ch : name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX")
        return true;
    return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0)
           && name[3] >= '1' && name[3] <= '9';
}

std::string stored_name(const std::string& path, NameStyle style)
{
    if (style != NameStyle::windows)
        return path;
    std::size_t start = file_name_start(path, style);
    std::size_t end = path.size();
    // Stopping at start keeps the trimming out of the folder part.
    while (end > start && (path[end - 1] == '.' || path[end - 1] == ' '))
        --end;
    // "." and ".." are folders, not names with dots to drop.
    std::string own = path.substr(start);
    if (own == "." || own == "..")
        return path;
    return path.substr(0, end);
}

std::string temporary_tail(const std::string& letters)
{
    return "." + std::to_string(own_process_id()) + "-" + letters + ".tmp";
}

std::optional<long> temporary_owner(const std::string& own_name)
{
    const std::string end = ".tmp";
    if (own_name.size() < 1 + end.size() || own_name[0] != '.'
        || own_name.compare(own_name.size() - end.size(), end.size(), end) != 0)
        return std::nullopt;
    std::string rest = own_name.substr(0, own_name.size() - end.size());
    std::size_t dot = rest.find_last_of('.');
    // When the last dot is the leading one, no separate tail follows a base name.
    if (dot == 0 || dot == std::string::npos)
        return std::nullopt;
    std::string tail = rest.substr(dot + 1);
    std::size_t dash = tail.find('-');
    // One to ten characters before the dash and exactly eight after it: .horn.PS.4711-aB3dE9xZ.tmp
    // yields 4711.
    if (dash == 0 || dash == std::string::npos || dash > 10 || tail.size() - dash - 1 != 8)
        return std::nullopt;
    long id = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(tail[i])))
            return std::nullopt;
        id = id * 10 + (tail[i] - '0');
    }
    for (std::size_t i = dash + 1; i < tail.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(tail[i])))
            return std::nullopt;
    return id > 0 ? std::optional<long>(id) : std::nullopt;
}

void clear_stale_temporaries(const std::string& folder)
{
    // An empty folder is listed as "." but joined as nothing; any other must end in its separator.
    for (const std::string& name : names_in(folder.empty() ? "." : folder)) {
        std::optional<long> owner = temporary_owner(name);
        // The owner test comes first because other names hold no id to look up.
        if (owner && process_gone(*owner) && own_plain_file(folder + name))
            remove_entry(folder + name);
    }
}
