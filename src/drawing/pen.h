// The pen that every template and the pattern plot draw with. Each call
// writes its PostScript to the stream, in the stream's number format and
// with the separator the caller gives (the files differ in where they put
// line ends), and records what it drew, in page millimetres after every
// translation and rotation, into the drawing. Coordinates are recorded as
// the file holds them, rounded as written.
//
// The graphics state follows PostScript's: the dash pattern, the line
// width, the colour, the font and the clip persist from stroke to stroke
// until set again or until grestore takes back what gsave saved.
#pragma once

#include "drawing/drawing.h"

#include <iosfwd>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Text as a PostScript string literal, in parentheses, with the characters
// that would end or escape it escaped (labels of the sheets and plots that
// carry text the user typed).
std::string ps_string(const std::string& text);

// A number as the pen writes it: in the stream's format, or as a figure
// that the file's text fixes ("-10.0", "2.5"). A coordinate is in the
// pen's unit unless it is marked as points.
struct Num {
    Num(double v) : value(v) {}
    double value;
    const char* figure = nullptr;
    bool points = false;
};

// `text` as it stands in the file, and its value.
Num verbatim(const char* text);
// A coordinate in points, without the word mm, whatever the pen's unit.
Num in_points(Num n);

class Pen {
public:
    // Coordinates in mm go through the file's /mm procedure; points are
    // the page's own unit.
    enum Unit { mm, points };

    // A solid stroke gets the ink `solid`, a dashed one `dashed`: on a
    // template the builder cuts on solid lines and folds on dashed ones;
    // on a plot every line is a mark.
    explicit Pen(std::ostream& os, Ink solid = Ink::cut, Ink dashed = Ink::fold);

    std::ostream& os() { return os_; }
    void unit(Unit u) { unit_ = u; }

    // "newpath"
    void newpath(const char* end = "\n");
    // "x y moveto", "x y lineto"
    void move(Num x, Num y, const char* end = "\n");
    void move(const Point& p, const char* end = "\n") { move(p.xc, p.yc, end); }
    void line(Num x, Num y, const char* end = "\n");
    void line(const Point& p, const char* end = "\n") { line(p.xc, p.yc, end); }
    // "cx cy r a1 a2 arc" (arcn when clockwise), angles in degrees.
    void arc(Num cx, Num cy, Num radius, Num a1, Num a2, bool counterclockwise, const char* end = "\n");
    // "closepath"
    void closepath(const char* end = "\n");
    // "stroke": the path with the ink its dash gives, unless `ink` says
    // otherwise (a dashed line drawn over a cut edge is neither cut nor
    // fold).
    void stroke(const char* end = "\n", std::optional<Ink> ink = std::nullopt);
    // "fill"
    void fill(const char* end = "\n");
    // "x y w h rectstroke", "x y w h rectclip"
    void rectstroke(Num x, Num y, Num w, Num h, const char* end = "\n");
    void rectclip(Num x, Num y, Num w, Num h, const char* end = "\n");

    // "w setlinewidth", w in points.
    void width(Num w, const char* end = "\n");
    // "[pattern] 0 setdash", the pattern in points; empty for solid lines.
    void dash(const std::string& pattern, const char* end = "\n");
    // "r g b setrgbcolor"
    void rgb(Num r, Num g, Num b, const char* end = "\n");
    // "1 setlinejoin 1 setlinecap"
    void round_ends(const char* end = "\n");
    // "/name findfont", "size scalefont", "setfont", the first two each
    // followed by `sep`, the last by a line end.
    void font(const std::string& name, Num size, const char* sep = "\n");
    // "x y moveto", `sep`, the text as a PostScript string, then " show"
    // and a line end. `align` moves the text left by that part of its
    // width (0.5 centres it, 1 ends it at x); `boxed` shows it with the
    // page's boxshow procedure, on a white box 1 point wider than the text
    // at each end, from 2 points below the baseline to 8 above.
    void text(Num x, Num y, const std::string& s, const char* sep = "\n", double align = 0, bool boxed = false);

    // "gsave", "grestore", "x y translate", "a rotate"
    void gsave(const char* end = "\n");
    void grestore(const char* end = "\n");
    void translate(Num x, Num y, const char* end = "\n");
    void rotate(Num degrees, const char* end = "\n");
    // "showpage": the page is done and a new one starts.
    void showpage(const char* end = "\n");

    // Every page shown so far, under `title`; the pen keeps none of them.
    Drawing finish(const std::string& title);

private:
    struct State {
        Point origin;             // page mm
        double angle = 0;         // degrees
        double width = 1 / ps_points_per_mm;
        std::vector<double> dash;
        Colour colour;
        bool round = false;
        std::optional<PageRect> clip;
        std::string font;
        double font_size = 0;
    };

    // Writes the number and returns its value as written.
    double put(const Num& n);
    // A coordinate: the number, then " mm " or " ".
    double put_coordinate(const Num& n);
    double mm_of(const Num& n, double written) const;
    Point page_point(double x_mm, double y_mm) const;
    void record(DrawnPath path);

    std::ostream& os_;
    std::ostringstream scratch_;
    Ink solid_, dashed_;
    Unit unit_ = mm;
    State state_;
    std::vector<State> saved_;
    std::vector<PathPiece> path_;
    std::optional<Point> current_, subpath_start_;
    DrawnPage page_;
    std::vector<DrawnPage> pages_;
};
