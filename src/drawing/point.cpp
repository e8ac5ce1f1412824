/*
 * Adds one point to another in place and prints points, operator<< handing its work to printOn.
 */
#include "drawing/point.h"

#include <ostream>

Point& Point::operator+=(const Point& p)
{
    xc += p.xc;
    yc += p.yc;
    return *this;
}

void Point::printOn(std::ostream& os) const { os << "(" << xc << "," << yc << ")"; }

std::ostream& operator<<(std::ostream& os, const Point& p)
{
    p.printOn(os);
    return os;
}
