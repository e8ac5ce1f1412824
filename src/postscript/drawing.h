// What a template or plot page draws, recorded by the pen as it writes the
// PostScript, so that the PDF, SVG and DXF companions draw the same lines
// without reading PostScript back. Every coordinate is in the page's
// millimetres, x to the right and y up from the page's lower left corner,
// after every translation the PostScript made; angles are in degrees,
// counterclockwise from the x axis.
#pragma once

#include "postscript/point.h"

#include <string>
#include <vector>

// What a line is for: a builder cuts on solid lines and folds on dashed
// ones; marks are the rest (axes, grids, curves of a plot).
enum class Ink { cut, fold, mark };

// One piece of a path: a move starts a new subpath, a line runs to `to`,
// an arc runs around `centre` from angle a1 to a2 (counterclockwise as
// PostScript's arc, clockwise as its arcn), starting with a line from the
// current point to its first end when there is one.
struct PathPiece {
    enum Kind { move, line, arc } kind = move;
    Point to;                   // move, line
    Point centre;               // arc
    double radius = 0;          // arc, mm
    double a1 = 0, a2 = 0;      // arc
    bool counterclockwise = true;
};

// A path as drawn: stroked with a width and a dash pattern, or filled.
struct DrawnPath {
    std::vector<PathPiece> pieces;
    Ink ink = Ink::cut;
    double width = 0.3528;        // mm; 1 point unless set
    std::vector<double> dash;     // mm on, mm off, ...; empty for solid
    bool filled = false;          // filled instead of stroked
    double gray = 0;              // 0 black, 1 white
};

// A text shown from its baseline start.
struct DrawnText {
    Point at;
    std::string text;             // as shown, not escaped
    std::string font;             // "Helvetica-Bold", "Helvetica"
    double size = 14;             // points
};

struct DrawnPage {
    std::vector<DrawnPath> paths;
    std::vector<DrawnText> texts;
};

struct Drawing {
    std::string title;            // the template's title label
    std::vector<DrawnPage> pages;
};
