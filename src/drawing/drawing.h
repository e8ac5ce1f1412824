// What a template or plot page draws, recorded by the pen as it writes the
// PostScript, so that the PDF, SVG and DXF companions draw the same lines
// without reading PostScript back. Every coordinate is in the page's
// millimetres, x to the right and y up from the page's lower left corner,
// after every translation the PostScript made; angles are in degrees,
// counterclockwise from the x axis.
#pragma once

#include "antenna/exact_pi.h"
#include "drawing/point.h"

#include <optional>
#include <string>
#include <vector>

// PostScript points in a millimetre of the page. The templates' own /mm
// procedure multiplies by 2.834646, the same to the 7 digits it writes.
inline constexpr double ps_points_per_mm = 72 / 25.4;

// Degrees to radians, for the arcs' angles.
inline constexpr double degree = exact_pi / 180;

// What a line is for: a builder cuts on solid lines and folds on dashed
// ones; marks are the rest (axes, grids, curves of a plot, and a dashed
// line that lies on a cut edge).
enum class Ink { cut, fold, mark };

// One piece of a path: a move starts a new subpath, a line runs to `to`,
// an arc runs around `centre` from angle a1 to a2 (counterclockwise as
// PostScript's arc, clockwise as its arcn), starting with a line from the
// current point to its first end when there is one. A closed subpath ends
// with a line back to its start.
struct PathPiece {
    enum Kind { move, line, arc } kind = move;
    Point to;                   // move, line
    Point centre;               // arc
    double radius = 0;          // arc, mm
    double a1 = 0, a2 = 0;      // arc
    bool counterclockwise = true;
};

// A rectangle on the page, mm.
struct PageRect {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Red, green and blue from 0 to 1.
struct Colour {
    double r = 0, g = 0, b = 0;
};

// A path as drawn: stroked with a width and a dash pattern, or filled.
struct DrawnPath {
    std::vector<PathPiece> pieces;
    Ink ink = Ink::cut;
    double width = 0.3528;        // mm; 1 point unless set
    std::vector<double> dash;     // mm on, mm off, ...; empty for solid
    bool filled = false;          // filled instead of stroked
    double gray = 0;              // 0 black, 1 white; a colour's mean
    Colour colour;                // black unless set
    bool round = false;           // round caps and joins, else butt and mitre
    std::optional<PageRect> clip; // only what lies inside is seen
};

// A text shown from its baseline start.
struct DrawnText {
    Point at;
    std::string text;             // as shown, not escaped
    std::string font;             // "Helvetica-Bold", "Helvetica"
    double size = 14;             // points
    double angle = 0;             // of the baseline, degrees
    Colour colour;
};

struct DrawnPage {
    std::vector<DrawnPath> paths;
    std::vector<DrawnText> texts;
    // What a builder needs that the lines alone do not say (which wall a
    // page holds, the dimensions to check), one sentence each: the PDF
    // prints them beside the page, the PostScript does not.
    std::vector<std::string> notes;
};

struct Drawing {
    std::string title;            // the template's title label
    std::string description;      // the line the user typed to tell the template apart
    std::vector<DrawnPage> pages;
};

// A rectangle that grows to hold everything added to it; empty at first.
struct Extent {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty = true;

    void add(double x, double y);
    void add(const Extent& e);
    double width() const { return empty ? 0 : right - left; }
    double height() const { return empty ? 0 : top - bottom; }
};

// Width of a text in a font of the page ("Helvetica", "Helvetica-Bold"),
// mm, from the font's advance widths; a byte outside printable ASCII, or
// any byte of another font, counts as the widest glyph.
double text_width(const std::string& text, const std::string& font, double size);


// Where a page can have ink, with room to spare: a stroke reaches 10 half
// widths (the mitre limit) past its path's corners and the extremes of
// its arcs, a text from 0.1 em before its first advance to 0.1 em past its
// last and from 0.3 em below its baseline to 0.8 em above; a clipped path
// no further than its clip.
Extent page_extent(const DrawnPage& page);

// page_extent of every page, in order.
std::vector<Extent> page_extents(const Drawing& drawing);
