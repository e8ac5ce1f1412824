#include "console/folders.h"

#include <cctype>

std::optional<long> work_folder_owner(const std::string& name, const std::string& prefix)
{
    const std::string start = prefix + "-";
    if (name.compare(0, start.size(), start) != 0)
        return std::nullopt;
    std::size_t at = start.size(), digits = 0;
    long id = 0;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) && digits < 10) {
        id = id * 10 + (name[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || at >= name.size() || name[at] != '-' || id <= 0)
        return std::nullopt;
    return id;
}
