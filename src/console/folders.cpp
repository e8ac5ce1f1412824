#include "console/folders.h"

#include "console/processes.h"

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

void clear_stale_work_folders(const std::string& base, const std::string& prefix)
{
    for (const std::string& name : names_in(base)) {
        std::optional<long> owner = work_folder_owner(name, prefix);
        if (owner && process_gone(*owner) && own_folder(base + "/" + name))
            remove_tree(base + "/" + name);
    }
}
