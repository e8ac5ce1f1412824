// Test helpers for written text: the whole of a file, a text cut into its
// lines, and the check that a text shows no number without a value.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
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

// Success when no number in `text` was written without a finite value.
// C++ streams write such a value as nan or inf, with a minus sign when
// negative, as a word of its own: "information" or "infinite" is no match.
// The failure names the first line that shows one.
inline testing::AssertionResult no_nan_or_inf(const std::string& text)
{
    static const std::regex word("(^|[^A-Za-z])-?(nan|inf)([^A-Za-z]|$)");
    std::vector<std::string> lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::regex_search(lines[i], word))
            return testing::AssertionFailure() << "nan or inf in line " << i + 1 << ": " << lines[i];
    return testing::AssertionSuccess();
}
