/*
 * Writes each drawing call to the stream as PostScript and keeps a matching record in page
 * millimetres. Numbers go out through put, which returns the value as rounded in the text;
 * page_point then places it under the current translation and rotation. Pieces gather in path_
 * until stroke or fill copies them to the open page, stamped with the graphics state of that
 * moment. showpage moves that page to the finished ones, and finish hands those over, so a page
 * not yet shown is left out.
 */
#include "drawing/pen.h"

#include "drawing/arc.h"

#include "console/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <system_error>

namespace {

double mean(const Colour& c) { return (c.r + c.g + c.b) / 3; }

// A locale whose numbers are %g's: the console's, or the classic one.
bool plain_numbers(const std::locale& loc) { return loc == general_numbers() || loc == std::locale::classic(); }

}  // namespace

// Keeps the pointer and no copy of the characters, so `text` must outlive the Num, as a string
// literal does.
Num verbatim(const char* text)
{
    Num n(std::strtod(text, nullptr));
    n.figure = text;
    return n;
}

Num in_points(Num n)
{
    n.points = true;
    return n;
}

Pen::Pen(std::ostream& os, Ink solid, Ink dashed) : os_(os), solid_(solid), dashed_(dashed)
{
    scratch_.copyfmt(os_);
}

// At the default precision of 6, 12.3456789 is written as 12.3457, and 12.3457 is what the caller
// gets back.
double Pen::put(const Num& n)
{
    if (n.figure) {
        os_ << n.figure;
        return n.value;
    }
    // The value is read back from the figure written, so that the record
    // lands on the file's own rounded numbers. In the files' own format
    // (plain %g) through a buffer; any other through a stream like the
    // file's.
    const auto special = std::ios_base::floatfield | std::ios_base::showpoint | std::ios_base::showpos
                         | std::ios_base::uppercase;
    // The buffer is used only where plain %g gives the stream's own characters: no fixed or
    // scientific form, forced point or sign, capitals or padding.
    if ((os_.flags() & special) == std::ios_base::fmtflags{} && os_.width() == 0 && os_.precision() <= 40
        && plain_numbers(os_.getloc())) {
        // The extra byte leaves room for the terminator that strtod needs below.
        char buf[general_text_room + 1];
        char* end = general_text(buf, n.value, static_cast<int>(os_.precision()));
        os_.write(buf, end - buf);
        double v = 0;
        if (std::from_chars(buf, end, v).ec == std::errc{})
            return v;
        // Beyond the largest double: strtod's infinity.
        *end = '\0';
        return std::strtod(buf, nullptr);
    }
    if (scratch_.flags() != os_.flags() || scratch_.precision() != os_.precision())
        scratch_.copyfmt(os_);
    scratch_.str("");
    scratch_ << n.value;
    const std::string s = scratch_.str();
    os_ << s;
    return std::strtod(s.c_str(), nullptr);
}

double Pen::mm_of(const Num& n, double written) const
{
    return unit_ == mm && !n.points ? written : written / ps_points_per_mm;
}

// The test for mm here must stay the same as in mm_of, or the file and the record would differ in
// scale.
double Pen::put_coordinate(const Num& n)
{
    double v = put(n);
    bool in_mm = unit_ == mm && !n.points;
    os_ << (in_mm ? " mm " : " ");
    return mm_of(n, v);
}

// Turns the point about the origin, then shifts it: with origin (10, 20) and angle 90, (5, 0)
// lands on (10, 25).
Point Pen::page_point(double x, double y) const
{
    if (state_.angle == 0)
        return state_.origin + Point(x, y);
    const Point d = direction(state_.angle);
    const double c = d.xc, s = d.yc;
    return state_.origin + Point(x * c - y * s, x * s + y * c);
}

// Copies the state into the path, so later changes of width or colour leave it alone. Pieces, ink,
// dash and filling are the caller's to set first.
void Pen::record(DrawnPath path)
{
    path.width = state_.width;
    path.colour = state_.colour;
    path.gray = mean(state_.colour);
    path.round = state_.round;
    path.clip = state_.clip;
    page_.paths.push_back(std::move(path));
}

void Pen::newpath(const char* end)
{
    os_ << "newpath" << end;
    path_.clear();
    current_.reset();
    subpath_start_.reset();
}

void Pen::move(Num x, Num y, const char* end)
{
    // Declarators in one declaration are evaluated left to right, so x is written before y. As
    // arguments of a single call their order would not be fixed.
    double xm = put_coordinate(x), ym = put_coordinate(y);
    os_ << "moveto" << end;
    PathPiece p;
    p.kind = PathPiece::move;
    p.to = page_point(xm, ym);
    path_.push_back(p);
    current_ = subpath_start_ = p.to;
}

void Pen::line(Num x, Num y, const char* end)
{
    double xm = put_coordinate(x), ym = put_coordinate(y);
    os_ << "lineto" << end;
    PathPiece p;
    // With no current point there is nothing to draw from, so the piece counts as a move and
    // starts the subpath.
    p.kind = current_ ? PathPiece::line : PathPiece::move;
    p.to = page_point(xm, ym);
    path_.push_back(p);
    if (!current_)
        subpath_start_ = p.to;
    current_ = p.to;
}

void Pen::arc(Num cx, Num cy, Num radius, Num a1, Num a2, bool counterclockwise, const char* end)
{
    double xm = put_coordinate(cx), ym = put_coordinate(cy), r = put_coordinate(radius);
    double from = put(a1);
    os_ << " ";
    double to = put(a2);
    os_ << " " << (counterclockwise ? "arc" : "arcn") << end;
    PathPiece p;
    p.kind = PathPiece::arc;
    p.centre = page_point(xm, ym);
    p.radius = r;
    // The record has page angles: under a rotation of 30, an arc from 0 to 90 is kept as 30 to
    // 120.
    p.a1 = from + state_.angle;
    p.a2 = to + state_.angle;
    p.counterclockwise = counterclockwise;
    path_.push_back(p);
    // An arc that opens a path sets the subpath's start; otherwise the earlier start stays and
    // closepath returns there.
    if (!current_)
        subpath_start_ = on_arc(p, p.a1);
    current_ = on_arc(p, p.a2);
}

void Pen::closepath(const char* end)
{
    os_ << "closepath" << end;
    // Without a current point the word is still written, but there is no line to record.
    if (!current_ || !subpath_start_)
        return;
    PathPiece p;
    p.kind = PathPiece::line;
    p.to = *subpath_start_;
    path_.push_back(p);
    current_ = subpath_start_;
}

void Pen::stroke(const char* end, std::optional<Ink> ink)
{
    os_ << "stroke" << end;
    // A path of moves alone leaves no ink, and text leaves such a move behind.
    bool draws = std::any_of(path_.begin(), path_.end(), [](const PathPiece& p) { return p.kind != PathPiece::move; });
    if (draws) {
        DrawnPath d;
        d.pieces = path_;
        // An ink given by the caller wins over the one the dash selects.
        d.ink = ink ? *ink : state_.dash.empty() ? solid_ : dashed_;
        d.dash = state_.dash;
        record(std::move(d));
    }
    // Stroking uses up the path, as in PostScript, so the next one needs its own move.
    path_.clear();
    current_.reset();
    subpath_start_.reset();
}

void Pen::fill(const char* end)
{
    os_ << "fill" << end;
    bool draws = std::any_of(path_.begin(), path_.end(), [](const PathPiece& p) { return p.kind != PathPiece::move; });
    if (draws) {
        DrawnPath d;
        d.pieces = path_;
        // A filled area is a mark whatever the dash, and its dash stays empty.
        d.ink = Ink::mark;
        d.filled = true;
        record(std::move(d));
    }
    path_.clear();
    current_.reset();
    subpath_start_.reset();
}

namespace {

std::vector<PathPiece> rectangle(const Point corners[4])
{
    // Five pieces for four corners: the last index, 4 % 4 = 0, returns to the first corner and
    // closes the outline.
    std::vector<PathPiece> pieces(5);
    for (int i = 0; i < 5; ++i) {
        pieces[i].kind = i ? PathPiece::line : PathPiece::move;
        pieces[i].to = corners[i % 4];
    }
    return pieces;
}

}  // namespace

void Pen::rectstroke(Num x, Num y, Num w, Num h, const char* end)
{
    double xm = put_coordinate(x), ym = put_coordinate(y), wm = put_coordinate(w), hm = put_coordinate(h);
    os_ << "rectstroke" << end;
    // Each corner is placed separately, so a rotated pen records a tilted rectangle. The path
    // under construction is not touched.
    const Point corners[4] = {page_point(xm, ym), page_point(xm + wm, ym), page_point(xm + wm, ym + hm),
                              page_point(xm, ym + hm)};
    DrawnPath d;
    d.pieces = rectangle(corners);
    d.ink = state_.dash.empty() ? solid_ : dashed_;
    d.dash = state_.dash;
    record(std::move(d));
}

void Pen::rectclip(Num x, Num y, Num w, Num h, const char* end)
{
    double xm = put_coordinate(x), ym = put_coordinate(y), wm = put_coordinate(w), hm = put_coordinate(h);
    os_ << "rectclip" << end;
    Extent e;
    for (const Point& p : {page_point(xm, ym), page_point(xm + wm, ym + hm)})
        e.add(p.xc, p.yc);
    PageRect r{e.left, e.bottom, e.right, e.top};
    // A clip can only shrink until grestore or showpage: 0 to 100 followed by 50 to 150 leaves 50
    // to 100.
    if (state_.clip) {
        r.left = std::max(r.left, state_.clip->left);
        r.bottom = std::max(r.bottom, state_.clip->bottom);
        r.right = std::min(r.right, state_.clip->right);
        r.top = std::min(r.top, state_.clip->top);
    }
    state_.clip = r;
    path_.clear();
    current_.reset();
    subpath_start_.reset();
}

void Pen::width(Num w, const char* end)
{
    double v = put(w);
    os_ << " setlinewidth" << end;
    state_.width = v / ps_points_per_mm;
}

void Pen::dash(const std::string& pattern, const char* end)
{
    os_ << "[" << pattern << "] 0 setdash" << end;
    state_.dash.clear();
    const char* at = pattern.c_str();
    for (;;) {
        char* next = nullptr;
        double v = std::strtod(at, &next);
        // strtod leaves next at its start when no number follows, which ends the loop. "4 2" gives
        // two lengths; an empty pattern gives none, and stroke then takes the solid ink.
        if (next == at)
            break;
        state_.dash.push_back(v / ps_points_per_mm);
        at = next;
    }
}

void Pen::rgb(Num r, Num g, Num b, const char* end)
{
    Colour c;
    c.r = put(r);
    os_ << " ";
    c.g = put(g);
    os_ << " ";
    c.b = put(b);
    os_ << " setrgbcolor" << end;
    state_.colour = c;
}

void Pen::round_ends(const char* end)
{
    os_ << "1 setlinejoin 1 setlinecap" << end;
    state_.round = true;
}

// text measures with the name and size kept here, so the font must be set before the text it is
// for.
void Pen::font(const std::string& name, Num size, const char* sep)
{
    os_ << "/" << name << " findfont" << sep;
    state_.font_size = put(size);
    os_ << " scalefont" << sep << "setfont\n";
    state_.font = name;
}

void Pen::text(Num x, Num y, const std::string& s, const char* sep, double align, bool boxed)
{
    double xm = put_coordinate(x), ym = put_coordinate(y);
    os_ << "moveto" << sep << ps_string(s);
    if (align > 0) {
        // stringwidth pushes width and height; pop drops the height, and the width times -align
        // becomes a shift to the left when printed.
        os_ << " dup stringwidth pop ";
        put(-align);
        os_ << " mul 0 rmoveto";
    }
    os_ << (boxed ? " boxshow\n" : " show\n");

    const double w = text_width(s, state_.font, state_.font_size);
    // The record makes the same shift from text_width: at x = 100, a 30 mm text with align 0.5
    // starts at 85.
    const double start = align > 0 ? xm - align * w : xm;
    if (boxed) {
        const double pt = 1 / ps_points_per_mm;
        const Point corners[4] = {page_point(start - pt, ym - 2 * pt), page_point(start + w + pt, ym - 2 * pt),
                                  page_point(start + w + pt, ym + 8 * pt), page_point(start - pt, ym + 8 * pt)};
        DrawnPath box;
        box.pieces = rectangle(corners);
        box.ink = Ink::mark;
        box.filled = true;
        record(std::move(box));
        // record has just stamped the pen's colour on the box, so white can be set only
        // afterwards, on the path it appended.
        DrawnPath& white = page_.paths.back();
        white.colour = Colour{1, 1, 1};
        white.gray = 1;
    }
    DrawnText t;
    t.at = page_point(start, ym);
    t.text = s;
    t.font = state_.font;
    t.size = state_.font_size;
    t.angle = state_.angle;
    t.colour = state_.colour;
    page_.texts.push_back(t);
    // show leaves the current point at the text's end: a path to nowhere.
    current_ = subpath_start_ = page_point(start + w, ym);
    PathPiece p;
    p.kind = PathPiece::move;
    p.to = *current_;
    path_.push_back(p);
}

// The pen's unit is not part of State, so it carries on across gsave and grestore.
void Pen::gsave(const char* end)
{
    os_ << "gsave" << end;
    saved_.push_back(state_);
}

void Pen::grestore(const char* end)
{
    os_ << "grestore" << end;
    // An unmatched grestore is written but leaves the state as it is.
    if (saved_.empty())
        return;
    state_ = saved_.back();
    saved_.pop_back();
}

void Pen::translate(Num x, Num y, const char* end)
{
    double xm = put_coordinate(x), ym = put_coordinate(y);
    os_ << "translate" << end;
    // The shift is taken along the axes as already turned: after a rotation of 90, translating by
    // (10, 0) moves the origin 10 mm up the page.
    state_.origin = page_point(xm, ym);
}

void Pen::rotate(Num degrees, const char* end)
{
    double a = put(degrees);
    os_ << " rotate" << end;
    // Rotations add up, 30 and then 60 making 90, and turn about the current origin. Pieces
    // already recorded are in page millimetres and stay put.
    state_.angle += a;
}

void Pen::showpage(const char* end)
{
    os_ << "showpage" << end;
    pages_.push_back(std::move(page_));
    page_ = DrawnPage();
    // showpage resets the graphics state; what gsave saved stays saved.
    state_ = State();
    path_.clear();
    current_.reset();
    subpath_start_.reset();
}

Drawing Pen::finish(const std::string& title)
{
    Drawing d;
    d.title = title;
    d.pages = std::move(pages_);
    // A moved-from vector has no promised content; clearing it makes a second finish return only
    // pages shown since.
    pages_.clear();
    return d;
}

// a(b) becomes (a\(b\)); other characters pass through unchanged.
std::string ps_string(const std::string& text)
{
    std::string s = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            s += '\\';
        s += c;
    }
    return s + ")";
}
