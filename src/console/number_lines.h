// A text of numbers written down by hand, a fixed count to each line, as a
// builder keeps a list of readings: blank lines and '#' comments (to the
// end of their line) are skipped, the numbers on a line are separated by
// blanks or tabs, and each is read as the command lines read a number
// (option_words.h). A line that is not that many numbers is returned as
// the error, with its number (from 1) and what is wrong with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct NumberLine {
    std::size_t line = 0;  // from 1, in the text
    std::vector<double> values;
};

struct NumberLineError {
    std::size_t line = 0;
    std::string reason;  // "is not two numbers: '12,5 3'" with the decimal mark's hint
};

std::optional<NumberLineError> read_number_lines(const std::string& text, std::size_t count,
                                                 std::vector<NumberLine>& lines);
