/*
 * Designs a probe launcher for the tube's diameter and frequency and closes the tube from_short
 * behind the probe, or gives none when the design is refused.
 */
#include "feeds/launched_tube.h"

#include "launchers/launcher_design.h"
#include "launchers/launcher_table.h"

std::optional<double> launched_tube_end(double guide_dia, double launch, double freq)
{
    LauncherGuide guide;
    guide.family = GuideFamily::circular;
    guide.D = guide_dia;
    Launcher l;
    if (design_launcher(shipped_launcher_tables(), guide, freq, LauncherConnector{}, l))
        return std::nullopt;
    return launch + l.from_short;
}
