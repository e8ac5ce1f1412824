// Points of a template in millimetres (the pen writes them as PostScript).
#pragma once

#include <iosfwd>

class Point {
public:
    Point() = default;
    Point(double x, double y) : xc(x), yc(y) {}

    Point operator+(const Point& p) const { return Point(xc + p.xc, yc + p.yc); }
    Point& operator+=(const Point& p);

    // "(x,y)"
    void printOn(std::ostream& os) const;

    double xc = 0;
    double yc = 0;
};

std::ostream& operator<<(std::ostream& os, const Point& p);
