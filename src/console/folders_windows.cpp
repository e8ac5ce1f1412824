/*
 * Wraps std::filesystem for folders and files whose paths come and go as UTF-8 strings. The
 * filesystem calls take an error_code instead of throwing, so a failure shows in the result:
 * false, nullopt, an empty string or a shorter list. Tests of what a path is use symlink_status,
 * which looks at a link itself and not at its target.
 */
#include "console/folders.h"
#include "console/processes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

bool make_folder(const std::string& path)
{
    std::error_code error;
    fs::create_directories(fs::u8path(path), error);
    // Asked afresh, since create_directories returns false for a folder that was already there.
    return fs::is_directory(fs::u8path(path), error);
}

void remove_tree(const std::string& path)
{
    std::error_code error;
    fs::remove_all(fs::u8path(path), error);
}

// No owners to compare: a folder or file that is no link (nor junction).
bool own_folder(const std::string& path)
{
    std::error_code error;
    fs::file_status s = fs::symlink_status(fs::u8path(path), error);
    return !error && fs::is_directory(s) && !fs::is_symlink(s);
}

bool own_plain_file(const std::string& path)
{
    std::error_code error;
    fs::file_status s = fs::symlink_status(fs::u8path(path), error);
    return !error && fs::is_regular_file(s);
}

bool own_folder_made(const std::string& path)
{
    std::error_code error;
    // Its result is ignored: an existing folder will do, and own_folder turns down a link or file
    // in its place. The parent must exist already.
    fs::create_directory(fs::u8path(path), error);
    return own_folder(path);
}

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // increment(error) is used because ++ would throw; an error ends the loop with the names
    // gathered so far.
    for (fs::directory_iterator i(fs::u8path(folder), error), end; !error && i != end; i.increment(error))
        names.push_back(i->path().filename().u8string());
    return names;
}

std::optional<std::string> read_own_file(const std::string& path, std::size_t largest)
{
    if (!own_plain_file(path))
        return std::nullopt;
    std::ifstream f(fs::u8path(path), std::ios::binary);
    // One byte above the limit reveals a longer file: with largest 10, ten bytes pass and an
    // eleventh is refused.
    std::string text(largest + 1, '\0');
    f.read(&text[0], static_cast<std::streamsize>(text.size()));
    // A short read sets failbit too, so only bad() is tested.
    if (f.bad() || static_cast<std::size_t>(f.gcount()) > largest)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(f.gcount()));
    return text;
}

bool remove_entry(const std::string& path)
{
    std::error_code error;
    fs::file_status s = fs::symlink_status(fs::u8path(path), error);
    if (error || !(fs::is_regular_file(s) || fs::is_symlink(s)))
        return false;
    return fs::remove(fs::u8path(path), error);
}

std::string temporary_folder()
{
    std::error_code error;
    fs::path p = fs::temp_directory_path(error);
    return error ? std::string(".") : p.u8string();
}

std::string make_work_folder(const std::string& prefix)
{
    const std::string base = temporary_folder();
    clear_stale_work_folders(base, prefix);
    std::random_device seed;
    std::minstd_rand pick(seed());
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = base + "/" + prefix + "-" + std::to_string(own_process_id()) + "-";
        for (int i = 0; i < 6; ++i)
            name += letters[pick() % (sizeof letters - 1)];
        std::error_code error;
        // True only when this call made the folder; a taken name leads to another try, up to 100.
        if (fs::create_directory(fs::u8path(name), error))
            return name;
    }
    return "";
}
