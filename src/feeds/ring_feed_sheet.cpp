/*
 * Draws the flat outline of a rolled part, and finds in a template's text the title line that
 * gives back its design and frequency.
 */
#include "feeds/ring_feed_sheet.h"

#include "console/option_words.h"
#include "drawing/pen.h"
#include "postscript/template_lines.h"

#include <sstream>

void draw_wrap(Pen& pen, double x, double y, double around, double along, double overlap)
{
    pen.newpath();
    pen.move(x, y);
    pen.line(x + around + overlap, y);
    pen.line(x + around + overlap, y + along);
    pen.line(x, y + along);
    pen.closepath();
    pen.stroke();
    // The outline is one cut piece, overlap included; the dashed line at `around` shows where the
    // other edge lands. The dash is cleared afterwards so that later strokes come out solid.
    pen.newpath();
    pen.dash("4 4");
    pen.move(x + around, y);
    pen.line(x + around, y + along);
    pen.stroke("\n", Ink::mark);
    pen.dash("");
}

std::optional<TitledDesign> read_titled_design(const std::string& text, const std::string& kind)
{
    const std::string key = std::string(template_line::title) + kind;
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < 20 && std::getline(in, line); ++i) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(key, 0) != 0)
            continue;
        // The last " for " is taken, so a name that itself holds those words stays whole; one
        // found inside the key means that the name and frequency are absent.
        auto for_at = line.rfind(" for ");
        if (for_at == std::string::npos || for_at < key.size())
            return std::nullopt;
        TitledDesign d;
        d.name = line.substr(key.size(), for_at - key.size());
        char* end = nullptr;
        // The number starts after the five characters of " for " and must be followed by " MHz".
        // Writing the test as !(freq > 0) turns away NaN as well as zero and negatives.
        if (!in_range_number(line.c_str() + for_at + 5, end, d.freq) || std::string(end).rfind(" MHz", 0) != 0
            || !(d.freq > 0))
            return std::nullopt;
        return d;
    }
    return std::nullopt;
}
