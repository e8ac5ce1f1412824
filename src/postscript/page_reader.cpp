/*
 * Runs PostScript text through a small stack interpreter and records what it paints as a Drawing.
 * Reader::next takes one token at a time: numbers, strings, arrays and names go on the operand
 * stack, and other words go to op, which pops its operands and changes the graphics state, extends
 * the path or paints. Path points become page millimetres as they are added, under the matrix of
 * that moment, so a later translate does not move them. Painting appends to the last page of the
 * Drawing, and showpage opens the next one.
 */
#include "postscript/page_reader.h"

#include "postscript/tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr double points_per_mm = 2.834646;
const double deg = std::acos(-1.0) / 180;

// An operand. v stays 0 for anything but a number, so taking a string or a name as a number gives
// 0.
struct Value {
    enum Kind { number, string, name, array, procedure } kind = number;
    double v = 0;
    std::string s;
    std::vector<double> a;
};

// Page points from user space: x' = a x + c y + e, y' = b x + d y + f.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Point apply(double x, double y) const { return Point(a * x + c * y + e, b * x + d * y + f); }
    // One factor for lengths that have no direction (widths, dashes, radii, text size): the root
    // of the area factor. Scaling by 2 and 8 gives 4; a rotation alone gives 1.
    double scale() const { return std::sqrt(std::abs(a * d - b * c)); }
    double angle() const { return std::atan2(b, a) / deg; }
};

// What gsave copies and grestore brings back. The path and the current point live in Reader and
// are not part of it. Width and dash are converted when a path is painted, while the clip
// rectangle is already in page mm and so stays put under later translations.
struct State {
    Matrix m;
    double width = 1;              // user units
    std::vector<double> dash;      // user units
    double gray = 0;
    std::string font = "Helvetica";
    double size = 12;              // points
    bool clipped = false;          // to the rectangle, page mm
    double clip[4] = {0, 0, 0, 0};
};

// The part of a path's straight lines inside the rectangle (left, bottom,
// right, top); an arc stays whole.
std::vector<PathPiece> clipped(const std::vector<PathPiece>& pieces, const double r[4])
{
    std::vector<PathPiece> out;
    Point at;
    // `have` says that `at` is a point a line can start from; `open` says that the last piece
    // written ends there, so the next line needs no move.
    bool have = false, open = false;
    for (const PathPiece& p : pieces) {
        if (p.kind == PathPiece::arc) {
            out.push_back(p);
            have = open = false;
            continue;
        }
        if (p.kind == PathPiece::move || !have) {
            // The move is only remembered here and written once a part of a line from it proves
            // visible, so a subpath wholly outside leaves no pieces.
            at = p.to;
            have = true;
            open = false;
            continue;
        }
        double t0 = 0, t1 = 1, dx = p.to.xc - at.xc, dy = p.to.yc - at.yc;
        // The line is at + t * (dx, dy) for t from 0 to 1, and each edge narrows t0..t1. q is how
        // far the start lies inside the edge, d how fast the line runs outwards. From x = -10 to
        // 10 with the left edge at 0, q = -10 and d = -20 give t0 = 0.5, so the line is kept from
        // x = 0.
        auto edge = [&](double q, double d) {
            // A line parallel to the edge, which would divide by zero: it passes or fails as a
            // whole by the side it lies on.
            if (d == 0)
                return q >= 0;
            double t = q / d;
            if (d < 0) {
                if (t > t1)
                    return false;
                t0 = std::max(t0, t);
            } else {
                if (t < t0)
                    return false;
                t1 = std::min(t1, t);
            }
            return true;
        };
        bool inside = edge(at.xc - r[0], -dx) && edge(r[2] - at.xc, dx) && edge(at.yc - r[1], -dy)
                   && edge(r[3] - at.yc, dy) && t0 <= t1;
        if (inside) {
            Point a(at.xc + t0 * dx, at.yc + t0 * dy), b(at.xc + t1 * dx, at.yc + t1 * dy);
            // A move is needed after a gap, and also when this line's own start was cut off, since
            // the visible part then begins on the edge.
            if (!open || t0 > 0) {
                PathPiece m;
                m.kind = PathPiece::move;
                m.to = a;
                out.push_back(m);
            }
            PathPiece l;
            l.kind = PathPiece::line;
            l.to = b;
            out.push_back(l);
            open = t1 >= 1;
        } else {
            open = false;
        }
        // The uncut end, even when it lies outside, because the next line starts from there.
        at = p.to;
    }
    return out;
}

class Reader {
public:
    // Starting with one page keeps pages.back() valid for painting before any showpage.
    explicit Reader(const std::string& text) : text_(text) { d_.pages.emplace_back(); }

    Drawing run()
    {
        while (next()) {
        }
        // A file that ends in showpage has opened one page too many: two pages make three, and the
        // empty last one goes. Text that paints nothing gives no pages at all.
        if (d_.pages.back().paths.empty() && d_.pages.back().texts.empty())
            d_.pages.pop_back();
        return d_;
    }

private:
    bool next()
    {
        while (at_ < text_.size()) {
            char c = text_[at_];
            if (c == '%') {
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++at_;
            } else {
                break;
            }
        }
        if (at_ >= text_.size())
            return false;
        char c = text_[at_];
        if (c == '(') {
            push_string();
        } else if (c == '[') {
            ++at_;
            // Remembers the stack depth. The elements are then read as ordinary tokens, operators
            // included, until ] gathers everything above this depth.
            marks_.push_back(stack_.size());
        } else if (c == ']') {
            ++at_;
            Value v;
            v.kind = Value::array;
            std::size_t from = marks_.empty() ? stack_.size() : marks_.back();
            if (!marks_.empty())
                marks_.pop_back();
            for (std::size_t i = from; i < stack_.size(); ++i)
                v.a.push_back(stack_[i].v);
            stack_.resize(from);
            stack_.push_back(v);
        } else if (c == '{') {
            // The body is skipped up to the matching brace and not kept; the empty procedure value
            // only gives def its operand.
            int depth = 0;
            do {
                if (text_[at_] == '{')
                    ++depth;
                else if (text_[at_] == '}')
                    --depth;
                ++at_;
            } while (at_ < text_.size() && depth > 0);
            Value v;
            v.kind = Value::procedure;
            stack_.push_back(v);
        } else {
            // Searching from the second character makes the word at least one character long, so a
            // stray delimiter such as ) still moves at_ forward and the loop in run ends.
            std::size_t end = text_.find_first_of(" \n\r\t()[]{}%", at_ + 1);
            if (end == std::string::npos)
                end = text_.size();
            std::string word = text_.substr(at_, end - at_);
            at_ = end;
            char* stop = nullptr;
            double v = std::strtod(word.c_str(), &stop);
            // A number only if strtod used up the whole word: 2.5 is pushed, while 2x goes to op.
            if (stop && *stop == 0 && !word.empty() && word[0] != '/') {
                Value n;
                n.v = v;
                stack_.push_back(n);
            } else if (word[0] == '/') {
                Value n;
                n.kind = Value::name;
                n.s = word.substr(1);
                stack_.push_back(n);
            } else {
                op(word);
            }
        }
        return true;
    }

    void push_string()
    {
        Value v;
        v.kind = Value::string;
        int depth = 0;
        ++at_;
        while (at_ < text_.size()) {
            char c = text_[at_++];
            // The character after a backslash is taken literally, so an escaped parenthesis
            // neither nests nor ends the string.
            if (c == '\\' && at_ < text_.size()) {
                v.s += text_[at_++];
                continue;
            }
            if (c == '(')
                ++depth;
            // Balanced parentheses belong to the text: (a(b)c) gives a(b)c, and only a ) met at
            // depth 0 closes the string.
            if (c == ')' && depth-- == 0)
                break;
            v.s += c;
        }
        stack_.push_back(v);
    }

    double pop()
    {
        // Too few operands read as 0 instead of stopping the reader.
        if (stack_.empty())
            return 0;
        double v = stack_.back().v;
        stack_.pop_back();
        return v;
    }
    Value pop_value()
    {
        if (stack_.empty())
            return Value();
        Value v = stack_.back();
        stack_.pop_back();
        return v;
    }
    void push(double v)
    {
        Value n;
        n.v = v;
        stack_.push_back(n);
    }

    Point page_mm(double x, double y) const
    {
        Point p = g_.m.apply(x, y);
        return Point(p.xc / points_per_mm, p.yc / points_per_mm);
    }

    // Keeps the point twice: in page mm in the piece, and in user units in x_ and y_, which the
    // relative operators, currentpoint and show build on.
    void piece(PathPiece::Kind kind, double x, double y)
    {
        PathPiece p;
        p.kind = kind;
        p.to = page_mm(x, y);
        path_.push_back(p);
        if (kind == PathPiece::move) {
            start_x_ = x;
            start_y_ = y;
        }
        x_ = x;
        y_ = y;
        current_ = true;
    }

    void paint(bool filled)
    {
        // Only strokes are cut to the clip rectangle; a filled path is recorded whole.
        std::vector<PathPiece> pieces = g_.clipped && !filled ? clipped(path_, g_.clip) : path_;
        if (!pieces.empty()) {
            DrawnPath p;
            p.pieces = pieces;
            p.filled = filled;
            p.gray = g_.gray;
            // From user units to page mm: width 1 under an unscaled matrix becomes 1 / 2.834646 =
            // 0.3528 mm.
            double s = g_.m.scale() / points_per_mm;
            p.width = g_.width * s;
            for (double v : g_.dash)
                p.dash.push_back(v * s);
            // Any gray above 0 makes a mark, dashed or not; of the black paths, solid ones are
            // cuts and dashed ones folds.
            p.ink = g_.gray > 0 ? Ink::mark : p.dash.empty() ? Ink::cut : Ink::fold;
            d_.pages.back().paths.push_back(p);
        }
        path_.clear();
        current_ = false;
    }

    void rectangle(bool filled)
    {
        // The operands come off in reverse, the height being on top; the initializers of one
        // declaration run from left to right.
        double h = pop(), w = pop(), y = pop(), x = pop();
        // paint clears path_, so the path under construction is set aside and put back afterwards.
        std::vector<PathPiece> keep = path_;
        path_.clear();
        piece(PathPiece::move, x, y);
        piece(PathPiece::line, x + w, y);
        piece(PathPiece::line, x + w, y + h);
        piece(PathPiece::line, x, y + h);
        piece(PathPiece::line, x, y);
        paint(filled);
        path_ = keep;
    }

    void show(const std::string& s, bool boxed)
    {
        if (boxed) {
            double w = text_width(g_.font, g_.size, s) * points_per_mm;
            State saved = g_;
            g_.gray = 1;
            // rectangle takes its operands from the stack. For a text 30 points wide at (100, 50)
            // they are 99, 48, 32 and 10.
            push(x_ - 1);
            push(y_ - 2);
            push(w + 2);
            push(10);
            rectangle(true);
            g_ = saved;
        }
        DrawnText t;
        t.at = page_mm(x_, y_);
        t.text = s;
        t.font = g_.font;
        t.size = g_.size * g_.m.scale();
        d_.pages.back().texts.push_back(t);
        x_ += text_width(g_.font, g_.size, s) * points_per_mm;
    }

    // Carries out one operator. A word that matches no branch changes nothing, and its operands
    // stay on the stack.
    void op(const std::string& w)
    {
        // mm and in are built in because the bodies of the procedures that define them are not
        // kept.
        if (w == "mm")
            push(pop() * points_per_mm);
        else if (w == "in")
            push(pop() * 72);
        else if (w == "mul")
            push(pop() * pop());
        else if (w == "add")
            push(pop() + pop());
        else if (w == "sub") {
            // The subtrahend is on top and must be popped in its own statement, since C++ does not
            // fix the order of two pops within one expression; for add and mul that order does not
            // matter.
            double b = pop();
            push(pop() - b);
        } else if (w == "neg")
            push(-pop());
        else if (w == "dup") {
            if (!stack_.empty())
                stack_.push_back(stack_.back());
        } else if (w == "pop")
            pop_value();
        else if (w == "exch") {
            Value b = pop_value(), a = pop_value();
            stack_.push_back(b);
            stack_.push_back(a);
        } else if (w == "roll") {
            int j = static_cast<int>(pop()), n = static_cast<int>(pop());
            if (n > 0 && static_cast<std::size_t>(n) <= stack_.size()) {
                std::vector<Value> top(stack_.end() - n, stack_.end());
                stack_.resize(stack_.size() - n);
                for (int i = 0; i < n; ++i)
                    stack_.push_back(top[((i - j) % n + n) % n]);
            }
        } else if (w == "def") {
            pop_value();
            pop_value();
        } else if (w == "moveto") {
            double y = pop(), x = pop();
            piece(PathPiece::move, x, y);
        } else if (w == "lineto") {
            double y = pop(), x = pop();
            piece(current_ ? PathPiece::line : PathPiece::move, x, y);
        } else if (w == "rmoveto") {
            double y = pop(), x = pop();
            piece(PathPiece::move, x_ + x, y_ + y);
        } else if (w == "rlineto") {
            double y = pop(), x = pop();
            piece(PathPiece::line, x_ + x, y_ + y);
        } else if (w == "arc" || w == "arcn") {
            double a2 = pop(), a1 = pop(), r = pop(), y = pop(), x = pop();
            PathPiece p;
            p.kind = PathPiece::arc;
            p.centre = page_mm(x, y);
            p.radius = r * g_.m.scale() / points_per_mm;
            // The matrix's rotation is added so that the recorded angles count from the page's x
            // axis: 0 to 90 under a quarter turn becomes 90 to 180.
            p.a1 = a1 + g_.m.angle();
            p.a2 = a2 + g_.m.angle();
            p.counterclockwise = w == "arc";
            // An arc that begins a subpath sets the point closepath returns to; otherwise the
            // start of the last move stands.
            if (!current_) {
                start_x_ = x + r * std::cos(a1 * deg);
                start_y_ = y + r * std::sin(a1 * deg);
            }
            path_.push_back(p);
            x_ = x + r * std::cos(a2 * deg);
            y_ = y + r * std::sin(a2 * deg);
            current_ = true;
        } else if (w == "closepath") {
            if (current_)
                piece(PathPiece::line, start_x_, start_y_);
        } else if (w == "newpath") {
            path_.clear();
            current_ = false;
        } else if (w == "stroke")
            paint(false);
        else if (w == "fill")
            paint(true);
        else if (w == "rectstroke")
            rectangle(false);
        else if (w == "rectfill")
            rectangle(true);
        else if (w == "rectclip") {
            double h = pop(), wd = pop(), y = pop(), x = pop();
            Point a = page_mm(x, y), b = page_mm(x + wd, y + h);
            g_.clipped = true;
            // Sorting the two corners keeps left below right and bottom below top, as `clipped`
            // expects, also for negative sizes or a quarter turn.
            g_.clip[0] = std::min(a.xc, b.xc);
            g_.clip[1] = std::min(a.yc, b.yc);
            g_.clip[2] = std::max(a.xc, b.xc);
            g_.clip[3] = std::max(a.yc, b.yc);
            path_.clear();
        } else if (w == "clip")
            path_.clear();
        else if (w == "setdash") {
            pop();
            Value a = pop_value();
            g_.dash = a.a;
        } else if (w == "setlinewidth")
            g_.width = pop();
        else if (w == "setgray")
            g_.gray = pop();
        else if (w == "setrgbcolor") {
            double b = pop(), g = pop(), r = pop();
            // Weighted by brightness, with weights that add up to 1: white gives 1 and pure red
            // 0.3, so any colour but black counts as a mark.
            g_.gray = 0.3 * r + 0.59 * g + 0.11 * b;
        } else if (w == "setlinejoin" || w == "setlinecap")
            pop();
        else if (w == "gsave")
            saved_.push_back(g_);
        else if (w == "grestore") {
            if (!saved_.empty()) {
                g_ = saved_.back();
                saved_.pop_back();
            }
        } else if (w == "translate") {
            double y = pop(), x = pop();
            // The shift is measured along the current axes: after a scale of 2, translating by 10
            // 0 moves the origin 20 points. Only e and f change.
            Point o = g_.m.apply(x, y);
            g_.m.e = o.xc;
            g_.m.f = o.yc;
        } else if (w == "scale") {
            double sy = pop(), sx = pop();
            g_.m.a *= sx;
            g_.m.b *= sx;
            g_.m.c *= sy;
            g_.m.d *= sy;
        } else if (w == "rotate") {
            double a = pop() * deg, ca = std::cos(a), sa = std::sin(a);
            // A copy, because each new entry needs old ones that would already be overwritten.
            // Rotating the identity by 90 gives a = 0, b = 1, c = -1, d = 0, which takes (1, 0) to
            // (0, 1).
            Matrix m = g_.m;
            g_.m.a = ca * m.a + sa * m.c;
            g_.m.b = ca * m.b + sa * m.d;
            g_.m.c = -sa * m.a + ca * m.c;
            g_.m.d = -sa * m.b + ca * m.d;
        } else if (w == "findfont") {
            // No font goes on the stack: findfont and scalefont fill font_ and size_, and they
            // reach the graphics state only at setfont.
            Value n = pop_value();
            font_ = n.s;
        } else if (w == "scalefont")
            size_ = pop();
        else if (w == "setfont") {
            g_.font = font_;
            g_.size = size_;
        } else if (w == "stringwidth") {
            Value s = pop_value();
            push(text_width(g_.font, g_.size, s.s) * points_per_mm);
            // The vertical part of the width, pushed so that the usual pop after stringwidth
            // leaves the horizontal one.
            push(0);
        } else if (w == "currentpoint") {
            push(x_);
            push(y_);
        } else if (w == "show" || w == "boxshow")
            show(pop_value().s, w == "boxshow");
        else if (w == "showpage") {
            d_.pages.emplace_back();
            path_.clear();
            current_ = false;
        }
    }

    // A reference, so the text must outlive the reader; read_drawing finishes with it inside one
    // expression.
    const std::string& text_;
    std::size_t at_ = 0;
    std::vector<Value> stack_;
    std::vector<std::size_t> marks_;
    std::vector<PathPiece> path_;
    State g_;
    std::vector<State> saved_;
    std::string font_ = "Helvetica";
    double size_ = 12;
    double x_ = 0, y_ = 0, start_x_ = 0, start_y_ = 0;
    bool current_ = false;
    Drawing d_;
};

}  // namespace

Drawing read_drawing(const std::string& postscript) { return Reader(postscript).run(); }
