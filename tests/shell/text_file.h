// Test helpers for written text: the whole of a file, and a text cut into
// its lines.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The file's bytes as they are; empty where it cannot be read.
inline std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A line each, without the line ends; no last empty line after a final one.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
