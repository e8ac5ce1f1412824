// What the templates of the feeds built from tube and rings (the choke-ring
// and the scalar feeds) share: a wrap drawn on the sheet, and the title line
// by which a template names its design and frequency. Lengths in mm.
#pragma once

#include <optional>
#include <string>

class Pen;

// A wrap: the circumference and the overlap beyond it, the seam's edge
// dashed where the overlap begins.
void draw_wrap(Pen& pen, double x, double y, double around, double along, double overlap);

// The design a template names on its title line "Template for KIND NAME for
// F MHz" (kind with its trailing blank), among its first 20 lines; none
// where the line is missing or its frequency is not a positive number.
struct TitledDesign {
    std::string name;
    double freq = 0;  // MHz
};
std::optional<TitledDesign> read_titled_design(const std::string& text, const std::string& kind);
