/*
 * Cuts a text into lines and turns each into a fixed count of numbers, stopping at the first line
 * that does not fit. The lines accepted before that one stay in the caller's vector, which is
 * emptied at the start. A result of nullopt means that the whole text was read.
 */
#include "console/number_lines.h"

#include "console/option_words.h"

#include <sstream>

namespace {

const char* count_words(std::size_t count)
{
    static const char* const words[] = {"no numbers", "one number", "two numbers", "three numbers", "four numbers"};
    // Counts past the table, from 5 up, get the plain word, which keeps the index in bounds.
    return count < sizeof words / sizeof words[0] ? words[count] : "numbers";
}

// The line as written, without its comment and the blanks round it, cut
// short for the message.
std::string shown(const std::string& line)
{
    auto first = line.find_first_not_of(" \t");
    auto last = line.find_last_not_of(" \t");
    std::string s = first == std::string::npos ? "" : line.substr(first, last - first + 1);
    // 61 characters become 57 and three dots, so the text shown never exceeds 60.
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

}  // namespace

std::optional<NumberLineError> read_number_lines(const std::string& text, std::size_t count,
                                                 std::vector<NumberLine>& lines)
{
    lines.clear();
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so that an error names the line's place in the
        // text.
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        // A file written on Windows ends its lines with CR LF.
        for (char& ch : line)
            if (ch == '\r')
                ch = ' ';
        std::istringstream words(line);
        std::vector<std::string> all;
        for (std::string w; words >> w;)
            all.push_back(w);
        if (all.empty())
            continue;
        NumberLine got{number, {}};
        for (const std::string& w : all) {
            std::optional<double> v = option_number(w);
            if (!v) {
                got.values.clear();
                break;
            }
            got.values.push_back(*v);
        }
        // The words are counted too: with count 0, a word that is no number leaves values empty,
        // which alone would look right.
        if (got.values.size() != count || all.size() != count)
            return NumberLineError{number, std::string("is not ") + count_words(count) + ": '" + shown(line) + "'"
                                               + decimal_mark_hint(line)};
        lines.push_back(got);
    }
    return std::nullopt;
}
