#include "postscript/template_reader.h"
#include "postscript/template_lines.h"

#include "console/option_words.h"
#include "console/units.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <iterator>

namespace {

enum class HornShape { none, pyramidal, conical };

struct Reading {
    double mm = 0;
    bool found = false;
    bool inches = false;
    bool out_of_range = false;  // the line is there, its number unusable
};

bool starts_with(const std::string& line, const std::string& key) { return line.compare(0, key.size(), key) == 0; }

// The number after `key` at the start of `line` and the units word after
// it ("mm." or "inches"); `rest` receives the text that follows the units
// word. Only the writer's own line starts count, so a description line
// that mentions a length is not taken for one.
bool length_after(const std::string& line, const std::string& key, Reading& r, std::string* rest = nullptr)
{
    if (!starts_with(line, key))
        return false;
    const char* start = line.c_str() + key.size();
    char* end = nullptr;
    double value = 0;
    if (!in_range_number(start, end, value)) {
        r.out_of_range = end != start;
        return false;
    }
    std::istringstream after(end);
    std::string unit;
    after >> unit;
    if (unit == "inches")
        r.inches = true;
    else if (unit != "mm.")
        return false;
    // The template writers divide each length by the units factor, which
    // for inches is the single-precision 25.4; multiplying by the same
    // number brings back the millimetres they started from.
    r.mm = length_in_mm(value, r.inches);
    r.found = true;
    if (rest)
        std::getline(after, *rest);
    return true;
}

// The number after `key` at the start of `line`.
void number_after(const std::string& line, const std::string& key, std::optional<double>& value)
{
    if (!starts_with(line, key))
        return;
    const char* start = line.c_str() + key.size();
    char* end = nullptr;
    double v = 0;
    if (in_range_number(start, end, v))
        value = v;
}

// The frequency of a title line "... horn for 10368 MHz"; `out_of_range`
// set when the line has a number there that is not in range.
bool frequency_in(const std::string& line, const std::string& key, double& freq, bool& out_of_range)
{
    auto at = line.find(key);
    if (at == std::string::npos)
        return false;
    const char* start = line.c_str() + at + key.size();
    char* end = nullptr;
    if (!in_range_number(start, end, freq)) {
        out_of_range = out_of_range || end != start;
        return false;
    }
    return std::string(end).find("MHz") != std::string::npos;
}

}  // namespace

Status read_template(const std::string& text, TemplateHorn& horn)
{
    TemplateHorn d;
    double freq = 0;
    bool dual_mode = false;
    std::istringstream in(text);
    std::string line;
    // A template carried through a system with CR LF line ends reads as
    // the same template: the description guard counts on exact lines.
    auto next_line = [&in, &line] {
        if (!std::getline(in, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    if (!next_line() || !starts_with(line, template_line::header)) {
        return data_error("not a template written by quelmir");
    }
    HornShape shape = HornShape::none;
    bool dish = false;
    Reading axial, H_ap, E_ap, H_wg, E_wg, guide, mouth;
    bool freq_out_of_range = false;
    // The user's description stands on the line after " " and "%": it is
    // the user's words, never data.
    std::string before_last, last;
    while (next_line()) {
        bool description = before_last == " " && last == "%";
        before_last = last;
        last = line;
        if (description || line.empty() || line[0] != '%')
            continue;
        if (starts_with(line, template_line::dish_title) && line.find(template_line::dish_title_end) != std::string::npos)
            dish = true;
        if (shape == HornShape::none && starts_with(line, template_line::title)
            && frequency_in(line, template_line::horn_title, freq, freq_out_of_range)) {
            if (line.find(template_line::pyramidal_title) != std::string::npos)
                shape = HornShape::pyramidal;
            else if (line.find(template_line::conical_title) != std::string::npos)
                shape = HornShape::conical;
            dual_mode = line.find(template_line::dual_mode_title) != std::string::npos;
        }
        length_after(line, template_line::horn_axial_length, axial);
        length_after(line, template_line::cone_axial_length, axial);
        length_after(line, template_line::H_aperture, H_ap);
        length_after(line, template_line::E_aperture, E_ap);
        std::string rest;
        if (length_after(line, template_line::waveguide_size, H_wg, &rest)) {
            auto x = rest.find("x ");
            if (x != std::string::npos)
                length_after(rest.substr(x), "x ", E_wg);
        }
        number_after(line, template_line::E_phase_center, d.E_phase_center);
        number_after(line, template_line::H_phase_center, d.H_phase_center);
        length_after(line, template_line::guide_diameter, guide);
        length_after(line, template_line::mouth_diameter, mouth);
    }
    if (dish) {
        return data_error("a dish template: give a horn or cone template");
    }
    if (shape == HornShape::none && freq_out_of_range) {
        return data_error("the title line holds a frequency out of range");
    }
    if (shape == HornShape::none) {
        return data_error("not a horn or cone template written by quelmir (no title line with the frequency)");
    }
    struct Need {
        const Reading* r;
        const char* line;
    };
    const Need pyramidal_needs[] = {{&axial, "axial length"}, {&H_ap, "H-plane aperture"},
                                    {&E_ap, "E-plane aperture"}, {&H_wg, "waveguide size"},
                                    {&E_wg, "waveguide size"}};
    const Need conical_needs[] = {{&guide, "circular waveguide diameter"},
                                  {&mouth, "aperture diameter"},
                                  {&axial, "axial length"}};
    bool pyramidal = shape == HornShape::pyramidal;
    const Need* begin = pyramidal ? std::begin(pyramidal_needs) : std::begin(conical_needs);
    const Need* end = pyramidal ? std::end(pyramidal_needs) : std::end(conical_needs);
    for (const Need* n = begin; n != end; ++n) {
        if (!n->r->found && n->r->out_of_range) {
            return data_error(std::string("the ") + n->line + " line holds a number out of range");
        }
        if (!n->r->found) {
            return data_error(std::string("an incomplete template: no ") + n->line + " line");
        }
        d.inches = d.inches || n->r->inches;
    }
    BuiltFeed& f = d.feed;
    f.kind = pyramidal ? FeedKind::pyramidal : dual_mode ? FeedKind::dual_mode : FeedKind::conical;
    f.freq = freq;
    f.axial_length = axial.mm;
    f.H_aperture = H_ap.mm;
    f.E_aperture = E_ap.mm;
    f.H_wg = H_wg.mm;
    f.E_wg = E_wg.mm;
    f.guide_dia = guide.mm;
    f.mouth_dia = mouth.mm;
    horn = d;
    return std::nullopt;
}
