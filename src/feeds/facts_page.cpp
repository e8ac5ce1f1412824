#include "feeds/facts_page.h"

#include "drawing/scale_bars.h"

#include <ostream>

namespace {

constexpr double margin = 20.0;      // mm from the page's left and top edges
constexpr double page_top = shared_page_height;
constexpr double line_step = 5.0;    // mm between lines of 10-point text
constexpr double text_width_mm = 170.0;
// The last line of a page this high or higher, mm: below it the bars and
// their check line, and room for the words a printed sheet adds at its
// foot, so that the page prints whole on one sheet.
constexpr double lowest_line = 85.0;

std::vector<std::string> wrapped(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::string word;
    auto flush_word = [&] {
        if (word.empty())
            return;
        std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && text_width(longer, "Helvetica", 10) > text_width_mm) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ')
            flush_word();
        else
            word += ch;
    }
    flush_word();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<DrawnPage> write_facts_page(std::ostream& os, const std::string& title, const std::string& descriptor,
                                        const std::vector<std::string>& facts)
{
    // Each fact's lines, and where each fact ends among them; a fact that
    // ends in a comma goes on in the next ("Hole ..., flush with the inside
    // wall," then "radial, through the tube's wall"), and ends with it.
    std::vector<std::string> lines;
    std::vector<std::size_t> fact_end;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        for (const std::string& line : wrapped(facts[i]))
            lines.push_back(line);
        if (i + 1 == facts.size() || facts[i].empty() || facts[i].back() != ',')
            fact_end.push_back(lines.size());
    }
    Pen pen(os);
    os << "% THE BUILDER'S FACTS ***********************************\n";
    std::size_t next = 0;
    do {
        double y = page_top - margin;
        pen.font("Helvetica-Bold", 14);
        pen.text(margin, y, next == 0 ? title : title + ", continued");
        pen.font("Helvetica", 10);
        y -= 2 * line_step;
        if (!descriptor.empty()) {
            pen.text(margin, y, descriptor);
            y -= 2 * line_step;
        }
        // A fact goes whole on the page it starts on, unless it alone is
        // longer than a page; else it starts the next one.
        const double first_line = y;
        for (std::size_t end : fact_end) {
            if (end <= next)
                continue;
            const double last = y - static_cast<double>(end - next - 1) * line_step;
            if (last < lowest_line && y < first_line)
                break;
            for (; next < end && y >= lowest_line; ++next) {
                pen.text(margin, y, lines[next]);
                y -= line_step;
            }
            if (next < end)
                break;
        }
        y -= 3 * line_step;
        scale_bars(pen, margin, y);
        pen.text(margin, y - 30, "Check both bars before cutting: the parts are drawn full size.");
        pen.showpage();
    } while (next < lines.size());
    return pen.finish(title).pages;
}
