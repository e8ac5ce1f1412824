// Points of a template in millimetres, and the primitives that write
// themselves as PostScript path operators. A primitive writes only its own
// coordinates, each followed by the word mm (the template's millimetre
// procedure), with the stream's current precision; none writes a line end
// and none changes the precision.
#pragma once

#include <iosfwd>

class Point {
public:
    Point() = default;
    Point(double x, double y) : xc(x), yc(y) {}

    double x() const { return xc; }
    double y() const { return yc; }
    void x(double v) { xc = v; }
    void y(double v) { yc = v; }

    Point operator+(const Point& p) const { return Point(xc + p.xc, yc + p.yc); }
    Point& operator+=(const Point& p);

    // "(x,y)"
    void printOn(std::ostream& os) const;

    double xc = 0;
    double yc = 0;
};

// The one-point primitives differ only in the words written after the
// coordinates; Derived is the primitive itself, so that its arithmetic
// keeps its type.
template <class Derived>
class PS_single : public Point {
public:
    PS_single() = default;
    PS_single(double x, double y) : xl(x), yl(y) {}
    explicit PS_single(const Point& p) : xl(p.xc), yl(p.yc) {}

    Derived& operator=(const Point& p)
    {
        xl = p.xc;
        yl = p.yc;
        return self();
    }
    Derived operator+(const Derived& d) const { return Derived(xl + d.xl, yl + d.yl); }
    Derived& operator+=(const Point& p)
    {
        xl += p.xc;
        yl += p.yc;
        return self();
    }

    double xl = 0;
    double yl = 0;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

class PS_point : public PS_single<PS_point> {
public:
    using PS_single::PS_single;
    using PS_single::operator=;
    void printOn(std::ostream& os) const;  // "x mm y mm "
};

class PS_lineto : public PS_single<PS_lineto> {
public:
    using PS_single::PS_single;
    using PS_single::operator=;
    void printOn(std::ostream& os) const;  // "x mm y mm lineto"
};

class PS_moveto : public PS_single<PS_moveto> {
public:
    using PS_single::PS_single;
    using PS_single::operator=;
    void printOn(std::ostream& os) const;  // "x mm y mm moveto"
};

class PS_translate : public PS_single<PS_translate> {
public:
    using PS_single::PS_single;
    using PS_single::operator=;
    void printOn(std::ostream& os) const;  // "x mm y mm translate "
};

// A point followed by the dash pattern of a fold line. The procedure lp
// that it ends with is not defined by the templates: a writer using it
// must define lp itself.
class PS_dashline1 : public PS_single<PS_dashline1> {
public:
    using PS_single::PS_single;
    using PS_single::operator=;
    void printOn(std::ostream& os) const;
};

// Two points followed by the dash pattern. A single point or a single
// number pair sets the first point; the second stays at (0, 0).
class PS_dashline : public Point {
public:
    PS_dashline() = default;
    PS_dashline(double x, double y) : x1(x), y1(y) {}
    explicit PS_dashline(const Point& p) : x1(p.xc), y1(p.yc) {}
    PS_dashline(double xa, double ya, double xb, double yb) : x1(xa), y1(ya), x2(xb), y2(yb) {}
    PS_dashline(const Point& a, const Point& b) : x1(a.xc), y1(a.yc), x2(b.xc), y2(b.yc) {}
    PS_dashline(double xa, double ya, const Point& b) : x1(xa), y1(ya), x2(b.xc), y2(b.yc) {}
    PS_dashline(const Point& a, double xb, double yb) : x1(a.xc), y1(a.yc), x2(xb), y2(yb) {}

    void printOn(std::ostream& os) const;

    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

std::ostream& operator<<(std::ostream& os, const Point& p);
std::ostream& operator<<(std::ostream& os, const PS_point& p);
std::ostream& operator<<(std::ostream& os, const PS_lineto& p);
std::ostream& operator<<(std::ostream& os, const PS_moveto& p);
std::ostream& operator<<(std::ostream& os, const PS_translate& p);
std::ostream& operator<<(std::ostream& os, const PS_dashline1& p);
std::ostream& operator<<(std::ostream& os, const PS_dashline& p);
