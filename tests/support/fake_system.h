// A fake of the system's calls (console/system.h) for tests that run a
// command in the test's own process: its environment, folders and files
// held in memory, each call recorded in order, and the programs it is
// asked to run answered by a function of the test's. The one atomic
// writer runs on it as on the platform: a file is written under a hidden
// temporary beside its name and renamed, each such step recorded in
// `steps`; links, devices and files not ours to write stand where the
// test puts them, and a disk with `room` bytes left fails the write past
// them.
#pragma once

#include "console/system.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

class FakeSystem : public System {
public:
    using Engine = std::function<WatchedRun(FakeSystem& sys, const std::vector<std::string>& words,
                                            const std::function<void(const std::string&)>& on_line)>;

    std::map<std::string, std::string> variables;
    std::set<std::string> folders;
    std::map<std::string, std::string> files;
    std::vector<std::string> calls;
    // Programs that pass the check of program_succeeds, by their first word.
    std::set<std::string> programs;
    Engine engine;
    int work_folders = 0;

    // Names that stand as a link (to the name it leads to, relative to the
    // link's folder unless it starts with "/"), as a device or FIFO, and
    // files of ours that we may not write (read-only, or another user's).
    std::map<std::string, std::string> links;
    std::set<std::string> devices;
    std::set<std::string> not_ours;
    std::map<std::string, std::string> written_in_place;
    std::size_t room = std::numeric_limits<std::size_t>::max();
    // The writer's steps: "create TEMP", "open DEVICE", "rename TEMP NAME", "remove TEMP".
    std::vector<std::string> steps;

    std::optional<std::string> variable(const std::string& name) override
    {
        auto v = variables.find(name);
        return v == variables.end() ? std::nullopt : std::optional<std::string>(v->second);
    }
    bool program_succeeds(const std::vector<std::string>& words) override
    {
        return !words.empty() && programs.count(words[0]) != 0;
    }
    WatchedRun run_watched(const std::vector<std::string>& words, const std::function<void(const std::string&)>& on_line,
                           const std::function<void()>& on_tick) override
    {
        std::string call = "run";
        for (const std::string& w : words)
            call += " " + w;
        calls.push_back(call);
        on_tick();
        return engine ? engine(*this, words, on_line) : WatchedRun{};
    }
    bool error_is_terminal() override { return false; }
    std::string make_work_folder(const std::string& prefix) override
    {
        std::string folder = "/tmp/" + prefix + "-1-" + std::to_string(work_folders++);
        folders.insert(folder);
        calls.push_back("make_work_folder " + folder);
        return folder;
    }
    bool make_folder(const std::string& path) override
    {
        folders.insert(path);
        return true;
    }
    void remove_tree(const std::string& path) override
    {
        calls.push_back("remove_tree " + path);
        folders.erase(path);
        for (auto f = files.begin(); f != files.end();)
            f = f->first.rfind(path + "/", 0) == 0 ? files.erase(f) : std::next(f);
    }
    bool own_folder_made(const std::string& path) override
    {
        folders.insert(path);
        return true;
    }
    std::vector<std::string> names_in(const std::string& folder) override
    {
        std::vector<std::string> names;
        auto add = [&](const std::string& name) {
            if (name.rfind(folder + "/", 0) == 0 && name.find('/', folder.size() + 1) == std::string::npos)
                names.push_back(name.substr(folder.size() + 1));
        };
        for (const auto& f : files)
            add(f.first);
        for (const auto& l : links)
            add(l.first);
        for (const std::string& d : devices)
            add(d);
        return names;
    }
    std::optional<std::string> read_own_file(const std::string& path, std::size_t largest) override
    {
        auto f = files.find(path);
        if (f == files.end() || f->second.size() > largest)
            return std::nullopt;
        return f->second;
    }
    bool remove_entry(const std::string& path) override
    {
        calls.push_back("remove_entry " + path);
        return files.erase(path) != 0;
    }
    WriteStatus write_file(const std::string& path, const std::string& text) override
    {
        calls.push_back("write_file " + path);
        return System::write_file(path, text);
    }

    Status standing(const std::string& name, bool follow, Standing& kind) override
    {
        kind = Standing::missing;
        // A name below a plain file, as the platform finds it.
        for (std::size_t at = name.find('/', 1); at != std::string::npos; at = name.find('/', at + 1))
            if (files.count(name.substr(0, at)))
                return data_error(std::strerror(ENOTDIR), name);
        std::string end = name;
        if (links.count(name)) {
            if (!follow) {
                kind = Standing::link;
                return std::nullopt;
            }
            if (!link_end(name, end))
                return data_error(std::strerror(ELOOP), name);
        }
        if (devices.count(end))
            kind = Standing::device;
        else if (folders.count(end))
            kind = Standing::folder;
        else if (files.count(end))
            kind = Standing::regular;
        return std::nullopt;
    }
    bool link_end(const std::string& name, std::string& end) override
    {
        end = name;
        for (int hops = 0; hops <= 40; ++hops) {
            auto link = links.find(end);
            if (link == links.end())
                return true;
            end = link->second[0] == '/' ? link->second
                                         : end.substr(0, end.rfind('/') + 1) + link->second;
        }
        return false;
    }
    bool may_write(const std::string& path) override { return not_ours.count(path) == 0; }
    bool writable(const std::string& path) override { return not_ours.count(path) == 0; }
    std::size_t longest_entry() override { return 255; }
    Status path_fits(const std::string& path) override
    {
        return path.size() < 4096 ? Status() : data_error(std::strerror(ENAMETOOLONG), path);
    }
    Status create_pending(const std::string& folder, const std::string& base, PendingFile& file) override
    {
        file = PendingFile();
        file.folder = folder;
        file.base = base;
        if (!folder.empty() && folders.count(folder.substr(0, folder.size() - 1)) == 0)
            return data_error(std::strerror(ENOENT), folder + base);
        std::string letters = std::to_string(10000000 + next_fd);
        file.temporary = folder + "." + base + temporary_tail(letters);
        file.fd = next_fd++;
        files[file.temporary].clear();
        open[file.fd] = {file.temporary, false};
        steps.push_back("create " + file.temporary);
        return std::nullopt;
    }
    void keep_permissions(const PendingFile&, const std::string&) override {}
    long write_some(int fd, const char* bytes, std::size_t n, int& error) override
    {
        auto f = open.find(fd);
        error = f == open.end() ? EBADF : room == 0 ? ENOSPC : 0;
        if (error != 0)
            return -1;
        std::size_t take = n < room ? n : room;
        room -= take;
        (f->second.second ? written_in_place : files)[f->second.first].append(bytes, take);
        return static_cast<long>(take);
    }
    Status close_pending(PendingFile& file) override
    {
        open.erase(file.fd);
        file.fd = -1;
        return std::nullopt;
    }
    Status place_pending(PendingFile& file, const std::string& to) override
    {
        close_pending(file);
        files[to] = files[file.temporary];
        files.erase(file.temporary);
        steps.push_back("rename " + file.temporary + " " + to);
        file.temporary.clear();
        return std::nullopt;
    }
    void drop_pending(PendingFile& file) override
    {
        close_pending(file);
        if (!file.temporary.empty()) {
            files.erase(file.temporary);
            steps.push_back("remove " + file.temporary);
        }
        file.temporary.clear();
    }
    Status open_in_place(const std::string& name, int& fd) override
    {
        fd = next_fd++;
        open[fd] = {name, true};
        steps.push_back("open " + name);
        return std::nullopt;
    }
    Status close_descriptor(int fd) override
    {
        open.erase(fd);
        return std::nullopt;
    }

private:
    // The descriptors open: the name each writes, and whether in place.
    std::map<int, std::pair<std::string, bool>> open;
    int next_fd = 3;
};
