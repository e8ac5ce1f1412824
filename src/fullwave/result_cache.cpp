#include "fullwave/result_cache.h"

#include "console/system.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

// A results file is about a megabyte; one far larger is none of ours.
constexpr std::size_t largest_entry = 64u << 20;

const std::string entry_start = "# quelmir simulate cache entry: version ";
const std::string checksum_word = ", checksum ";

// FNV-1a over 64 bits, twice with different offsets: a name and a check
// against damage, not a seal.
std::uint64_t fnv1a(const std::string& text, std::uint64_t hash)
{
    for (unsigned char ch : text) {
        hash ^= ch;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string digest(const std::string& text)
{
    char hex[40];
    std::snprintf(hex, sizeof hex, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(text, 0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(fnv1a(text, 0x84222325cbf29ce4ULL)));
    return hex;
}

// "KEY.txt.XXXXXX": the temporary name under which the program's earlier
// versions wrote an entry before renaming it, which a kill could leave.
bool earlier_temporary(const std::string& name)
{
    if (name.size() != 32 + 4 + 1 + 6 || name.compare(32, 5, ".txt.") != 0)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (i < 32 ? !std::isxdigit(static_cast<unsigned char>(name[i]))
                   : i >= 37 && !std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

}  // namespace

std::string cache_key(const std::string& driver_text) { return digest("quelmir simulate driver\n" + driver_text); }

std::string cache_folder()
{
    System& sys = system_calls();
    std::optional<std::string> xdg = sys.variable("XDG_CACHE_HOME"), home = sys.variable("HOME");
    std::string base;
    if (xdg && !xdg->empty() && (*xdg)[0] == '/')
        base = *xdg;
    else if (home && !home->empty() && (*home)[0] == '/')
        base = *home + "/.cache";
    else
        return "";
    sys.own_folder_made(base);
    std::string quelmir = base + "/quelmir", simulate = quelmir + "/simulate";
    if (!sys.own_folder_made(quelmir) || !sys.own_folder_made(simulate))
        return "";
    for (const std::string& name : sys.names_in(simulate))
        if (earlier_temporary(name))
            sys.remove_entry(simulate + "/" + name);
    return simulate;
}

std::string cache_entry(const std::string& results)
{
    return entry_start + QUELMIR_VERSION + checksum_word + digest(results) + "\n" + results;
}

Status entry_results(const std::string& entry, std::string& results)
{
    std::size_t end = entry.find('\n');
    if (entry.compare(0, entry_start.size(), entry_start) != 0 || end == std::string::npos) {
        return data_error("it is not an entry of this program's");
    }
    std::string head = entry.substr(entry_start.size(), end - entry_start.size());
    std::size_t at = head.find(checksum_word);
    if (at == std::string::npos) {
        return data_error("it is not an entry of this program's");
    }
    std::string version = head.substr(0, at);
    if (version != QUELMIR_VERSION) {
        return data_error("it was written by version " + version + " of the program");
    }
    std::string kept = entry.substr(end + 1);
    if (head.substr(at + checksum_word.size()) != digest(kept)) {
        return data_error("it is damaged (its checksum does not match)");
    }
    results = kept;
    return std::nullopt;
}

Status cached_results(const std::string& path, std::optional<std::string>& results)
{
    System& sys = system_calls();
    std::optional<std::string> entry = sys.read_own_file(path, largest_entry);
    if (!entry)
        return std::nullopt;
    std::string kept;
    if (Status dropped = entry_results(*entry, kept)) {
        sys.remove_entry(path);
        return dropped;
    }
    results = kept;
    return std::nullopt;
}

bool keep_results(const std::string& path, const std::string& results)
{
    System& sys = system_calls();
    // Whatever stands under the entry's name goes first (a link, and not
    // what it leads to): the entry then takes a new name in one step,
    // with no temporary name beside it for a kill to leave.
    sys.remove_entry(path);
    return !sys.write_file(path, cache_entry(results));
}
