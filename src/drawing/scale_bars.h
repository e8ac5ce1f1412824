// The bars by which a builder checks that a printed page is full size:
// 100 mm and 4 inches, drawn as marks in page millimetres through the pen.
#pragma once

#include "drawing/pen.h"

// The 100 mm bar from (x, y), ticked every 10 mm (every 50 mm higher),
// and the 4 inch bar 16 mm below it, ticked every inch; each named 5 mm
// under its start.
void scale_bars(Pen& pen, double x, double y);
