// A fake of the system's calls (console/system.h) for tests that run a
// command in the test's own process: its environment, folders and files
// held in memory, each call recorded in order, and the programs it is
// asked to run answered by a function of the test's.
#pragma once

#include "console/system.h"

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
        for (const auto& f : files)
            if (f.first.rfind(folder + "/", 0) == 0)
                names.push_back(f.first.substr(folder.size() + 1));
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
        files[path] = text;
        return std::nullopt;
    }
};
