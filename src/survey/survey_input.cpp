#include "survey/survey_input.h"

#include "console/files.h"
#include "console/number_lines.h"
#include "console/units.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A file of readings is a few hundred lines; one far larger is none.
constexpr std::size_t largest_file = 1u << 20;

// Of the straightedge's span, how far past either end a position may lie.
constexpr double position_slack = 0.005;

std::string typed(double mm, bool inches)
{
    std::ostringstream os;
    os.precision(6);
    os << length_in(inches ? UnitSystem::english : UnitSystem::millimetres, mm) << " "
       << unit_symbol(inches ? UnitSystem::english : UnitSystem::millimetres);
    return os.str();
}

// The file's name and what is wrong with it.
Error refused(const ReadingsFile& file, const std::string& what) { return data_error(file.name + what, file.name); }

}  // namespace

Status read_readings(const ReadingsFile& file, bool inches, std::vector<Reading>& readings)
{
    readings.clear();
    if (is_directory(file.name))
        return refused(file, " is a folder, not a file of readings");
    std::ifstream in(file.name, std::ios::binary);
    if (!in)
        return data_error("cannot read " + file.name, file.name);
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > largest_file)
            return refused(file, " is larger than 1 MB: no file of readings is");
    }
    if (in.bad())
        return data_error("cannot read " + file.name, file.name);
    return readings_from_text(text, file, inches, readings);
}

Status readings_from_text(const std::string& text, const ReadingsFile& file, bool inches,
                          std::vector<Reading>& readings)
{
    readings.clear();
    std::vector<NumberLine> lines;
    if (std::optional<NumberLineError> e = read_number_lines(text, 2, lines))
        return refused(file, ", line " + std::to_string(e->line) + " " + e->reason
                                 + " (each line: the position along the straightedge and the depth)");
    for (const NumberLine& l : lines) {
        Reading r{length_in_mm(l.values[0], inches), length_in_mm(l.values[1], inches), l.line};
        // A position a little past an end is the rounding of a reading
        // taken on the rim; beyond that it is off the dish.
        double slack = position_slack * file.span;
        if (!(r.position >= -slack && r.position <= file.span + slack))
            return refused(file, ", line " + std::to_string(l.line) + ": the position " + typed(r.position, inches)
                                     + " is off the dish, which runs from 0 to " + typed(file.span, inches) + " along "
                                     + file.along);
        // No surface lies deeper under a straightedge than the dish is across.
        if (!(std::fabs(r.depth) <= file.span))
            return refused(file, ", line " + std::to_string(l.line) + ": the depth " + typed(r.depth, inches)
                                     + " is more than the dish is across");
        readings.push_back(r);
    }
    if (readings.size() < file.least)
        return refused(file, " holds " + std::to_string(readings.size())
                                 + (readings.size() == 1 ? " reading" : " readings") + ": the fit needs at least "
                                 + std::to_string(file.least));
    return std::nullopt;
}
