// The probe launcher's drilling template, full size on one page: the
// guide's wall seen from outside with the short's inside face across its
// top, the hole at the probe's place on the centre line (a crosshair and
// the hole's circle), the distance from the short drawn as a dimension;
// beside it a probe-length gauge (the pin at true length and diameter from
// the inside wall) and 100 mm and 4 inch scale bars. Coordinates in mm,
// the text in the console's units.
#pragma once

#include "drawing/drawing.h"
#include "console/units.h"
#include "launchers/launcher_design.h"

#include <iosfwd>
#include <string>
#include <vector>

// Where the page puts things, mm from its lower left corner.
struct LauncherLayout {
    double wall_left = 0, wall_width = 0;  // the guide's wall across (inside width or diameter)
    double short_y = 0;                    // the short's inside face
    double hole_x = 0, hole_y = 0;         // the hole's centre
    double gauge_left = 0, gauge_y = 0;    // the gauge's wall line and its axis
    // A probe far from its short (a wide circular guide at 1296 MHz)
    // makes the page too tall for a sheet with the words a PDF adds at its
    // foot: the gauge's words then go above it and the bars beside it.
    bool compact = false;
    double bars_x = 0, bars_y = 0;         // the 100 mm bar's left end
};
LauncherLayout launcher_layout(const Launcher& l, const LauncherGuide& guide);

// The lines that say what the launcher is, for the page and the reports.
std::vector<std::string> launcher_lines(const Launcher& l, const LauncherGuide& guide, double freq);

// "SMA panel jack in a 22.86 mm x 10.16 mm rectangular guide".
std::string launcher_title(const Launcher& l, const LauncherGuide& guide);

// "SMA panel jack, probe 5.80 mm long from the inside wall, hole 4.10 mm";
// a top hat's disc after the length.
std::string launcher_summary(const Launcher& l);

// `quelmir launcher -o`: the whole PostScript file.
Drawing write_launcher_template(std::ostream& os, const Launcher& l, const LauncherGuide& guide, double freq,
                                const std::string& descriptor);

// The same page for another template's companions, with its notes.
DrawnPage launcher_page(const Launcher& l, const LauncherGuide& guide, double freq);

// The launcher for a feed's guide at its frequency (the connector that its
// table serves: SMA, else N) as a page added to a template's companions,
// after the feed's own pages; where no table serves the guide, a note on
// the first page says why. The template's PostScript is not touched.
void add_launcher_page(Drawing& drawing, const LauncherGuide& guide, double freq, UnitSystem shown);
