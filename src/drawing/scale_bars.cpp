/*
 * Draws each bar as one path of base line and ticks, inked as a mark so that its solid stroke is
 * not taken for a cut.
 */
#include "drawing/scale_bars.h"

void scale_bars(Pen& pen, double x, double y)
{
    pen.newpath();
    pen.move(x, y);
    pen.line(x + 100, y);
    for (int i = 0; i <= 10; ++i) {
        pen.move(x + 10 * i, y);
        // Ticks 0, 5 and 10 are 4 mm high, the others 2.
        pen.line(x + 10 * i, y + (i % 5 == 0 ? 4 : 2));
    }
    pen.stroke("\n", Ink::mark);
    pen.text(x, y - 5, "100 mm");
    const double inch = 25.4, y2 = y - 16;
    pen.newpath();
    pen.move(x, y2);
    pen.line(x + 4 * inch, y2);
    for (int i = 0; i <= 4; ++i) {
        pen.move(x + i * inch, y2);
        pen.line(x + i * inch, y2 + 4);
    }
    pen.stroke("\n", Ink::mark);
    pen.text(x, y2 - 5, "4 inches");
}
