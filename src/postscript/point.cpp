/*
 * Writes points and path primitives as text on a stream. Each operator<< hands its object to the
 * print template, which calls the printOn of that very type, so the type decides which words
 * follow the coordinates. How the numbers look is left to the stream's settings.
 */
#include "postscript/point.h"

#include <ostream>

namespace {

// The leading mm belongs to the last coordinate, which the dash primitives write bare just before
// it.
const char* const dash_pattern = " mm [8 4 8 4 3 3 3 3 3 15] lp";

template <class T>
std::ostream& print(std::ostream& os, const T& t)
{
    // printOn is not virtual: a primitive passed as a plain Point would print its xc and yc
    // instead of the xl and yl it was given.
    t.printOn(os);
    return os;
}

}  // namespace

Point& Point::operator+=(const Point& p)
{
    xc += p.xc;
    yc += p.yc;
    return *this;
}

void Point::printOn(std::ostream& os) const { os << "(" << xc << "," << yc << ")"; }

void PS_point::printOn(std::ostream& os) const { os << xl << " mm " << yl << " mm "; }

void PS_lineto::printOn(std::ostream& os) const { os << xl << " mm " << yl << " mm lineto"; }

void PS_moveto::printOn(std::ostream& os) const { os << xl << " mm " << yl << " mm moveto"; }

void PS_translate::printOn(std::ostream& os) const { os << xl << " mm " << yl << " mm translate "; }

void PS_dashline1::printOn(std::ostream& os) const { os << xl << " mm " << yl << dash_pattern; }

void PS_dashline::printOn(std::ostream& os) const
{
    os << x1 << " mm " << y1 << " mm " << x2 << " mm " << y2 << dash_pattern;
}

std::ostream& operator<<(std::ostream& os, const Point& p) { return print(os, p); }
std::ostream& operator<<(std::ostream& os, const PS_point& p) { return print(os, p); }
std::ostream& operator<<(std::ostream& os, const PS_lineto& p) { return print(os, p); }
std::ostream& operator<<(std::ostream& os, const PS_moveto& p) { return print(os, p); }
std::ostream& operator<<(std::ostream& os, const PS_translate& p) { return print(os, p); }
std::ostream& operator<<(std::ostream& os, const PS_dashline1& p) { return print(os, p); }
std::ostream& operator<<(std::ostream& os, const PS_dashline& p) { return print(os, p); }
