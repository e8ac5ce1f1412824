// The lens listing: heading block, plate table (plain, or with the plate
// shifts that compensate the H-plane phase centre) and the zoned-lens step.
#include "lens/lens.h"

#include "console/console.h"

#include <cmath>
#include <initializer_list>
#include <ostream>

double curve(double radius, std::int16_t i, double spacing)
{
    double theta = std::asin(i * spacing / radius);
    double radius_N = std::cos(theta) * radius;
    return radius_N;
}

namespace {

// Written in place of a curve value whose plate edge lies off the circle.
const char* const off_circle = "off circle";

// A curve value followed by its unit, or the marker alone.
void put_length(std::ostream& os, double value)
{
    if (std::isfinite(value))
        os << value << " mm.";
    else
        os << off_circle;
}

void put_value(std::ostream& os, double value)
{
    if (std::isfinite(value))
        os << value;
    else
        os << off_circle;
}

// One plate of the table: its number, the single and double radii, and
// the extra width over the centre plate; `gap` sets the width column under
// its heading, which differs between the two tables.
void plate_row(std::ostream& os, std::int16_t i, double single, double twice, const char* gap,
               double wider)
{
    os << "    " << i << "      ";
    put_length(os, single);
    os << "     ";
    put_length(os, twice);
    os << gap << "min + ";
    put_value(os, wider);
}

// The focal point of the lens sits at the horn's E-plane phase centre.
double horn_distance(const Lens& l) { return l.lens_focal_length - l.E_phase_center * l.wavelength; }

// The focus moved to the H-plane phase centre.
double compensated_focal_length(const Lens& l)
{
    return (l.H_phase_center - l.E_phase_center) * l.wavelength + l.lens_focal_length;
}

// Thickness of plate medium that delays the wave by one wavelength.
double zone_step(const Lens& l) { return l.wavelength / (1 - l.index); }

}  // namespace

bool Lens::listable() const
{
    double radius0 = (1 - index) * lens_focal_length;
    double c_radius0 = (1 - index) * compensated_focal_length(*this);
    for (double v : {c / (wavelength * 1000000.0), Lens_diam, spacing, axial_length, H_aperture,
                     E_aperture, horn_gain, E_phase_center, H_phase_center,
                     lens_focal_length / Lens_diam, lens_focal_length, Gain_lens,
                     horn_distance(*this), radius0, 2.0 * radius0, c_radius0, zone_step(*this)})
        if (!std::isfinite(v))
            return false;
    return true;
}

void Lens::write_data(std::ostream& ostrm, std::int16_t interactive)
{
    double FGHz = c / (wavelength * 1000000.0);
    double radius[25];
    double radius_2[25];

    ostrm << "      Metal plate lens antenna for microwaves  \n\n"
          << "        ALL dimensions are in millimeters! \n\n"
          << "           ____________     \n"
          << "          |     E      |    \n"
          << "          |     ^ -->H |   waveguide  \n"
          << "          |     |      |    \n"
          << "           ------------     \n\n";
    ostrm.precision(5);
    ostrm << "  At a center frequency of " << FGHz << " GHz\n\n";
    ostrm << "  For a lens with a diameter of " << Lens_diam << " mm.";
    ostrm.precision(4);
    ostrm << " and a plate spacing of " << spacing << " mm. \n\n";
    ostrm << "  Fed by a horn of axial length = " << axial_length << " mm, \n"
          << "      H-plane aperture = " << H_aperture << " mm \n"
          << "      E-plane aperture = " << E_aperture << " mm \n "
          << "      and a Gain of " << horn_gain << " dB over isotropic \n\n";
    ostrm << "   E-Plane phase center is " << E_phase_center << " wavelengths inside horn mouth\n";
    ostrm << "   H-Plane phase center is " << H_phase_center << " wavelengths inside horn mouth\n";
    lens_to_horn = horn_distance(*this);
    ostrm.precision(2);
    ostrm << "  Calculations for an f/" << lens_focal_length / Lens_diam;
    ostrm.precision(4);
    ostrm << " lens with a focal length of " << lens_focal_length << " mm. \n"
          << "      providing an estimated gain of " << Gain_lens << " db over the horn\n\n"
          << "  Distance from horn mouth to center of lens curve is " << lens_to_horn << " mm.\n";

    if (interactive != 0)
        console().ask_answer("\n\nEnter D to display lens design dimensions: ");

    // A lens curved on both faces takes half the curvature on each.
    radius[0] = (1 - index) * lens_focal_length;
    radius_2[0] = 2.0 * radius[0];

    std::int16_t SavedN = N;
    if (N > 24) {
        ostrm << "This is a pretty big lens, so only 50 plates calculated\n";
        N = 24;
    }
    for (std::int16_t i = 1; i <= N; ++i) {
        radius[i] = curve(radius[0], i, spacing);
        radius_2[i] = curve(radius_2[0], i, spacing);
    }

    // The zoned-lens test needs the outermost plate whose edge meets the
    // single-curve circle.
    width_increase = 0;
    if (compensate == 0) {
        ostrm << "\n  Radius of Curvature of lens plates starting from " << "center plate\n\n"
              << "   Plate  Single radius   double radius   plate width \n"
              << "   -----    -------         ---------      -------- \n\n";
        ostrm << "   ctr     " << radius[0] << " mm.     " << radius_2[0] << " mm.    min \n";
        for (std::int16_t i = 1; i <= N; ++i) {
            double wider = radius[0] - radius[i];
            if (std::isfinite(wider))
                width_increase = wider;
            plate_row(ostrm, i, radius[i], radius_2[i], "    ", wider);
            ostrm << "\n";
        }
    } else {
        double c_radius[25];
        double plate_shift[25];
        double c_focal_length = compensated_focal_length(*this);
        c_radius[0] = (1 - index) * c_focal_length;
        ostrm << "\n  Radius of Curvature of lens plates starting from " << "center plate\n"
              << "  with H-Plane phase compensation by shifting plate " << "centers\n"
              << "  of double-curved lens; positive shift is toward horn.\n\n"
              << "   Plate  Single radius   Double Radius   Plate Width" << "      Shift\n"
              << "   -----    -------         ---------     -----------" << "      ----- \n\n";
        ostrm << "   ctr     " << radius[0] << " mm.     " << radius_2[0] << " mm.       min \n";
        for (std::int16_t i = 1; i <= N; ++i) {
            double wider = radius[0] - radius[i];
            if (std::isfinite(wider))
                width_increase = wider;
            c_radius[i] = curve(c_radius[0], i, spacing);
            plate_shift[i] = (radius[0] - radius[i]) - (c_radius[0] - c_radius[i]);
            plate_row(ostrm, i, radius[i], radius_2[i], "       ", wider);
            ostrm << "   ";
            put_value(ostrm, plate_shift[i] / 2.0);
            ostrm << "\n";
        }
    }

    step = zone_step(*this);
    if (step < width_increase) {
        ostrm << "\nFor a Zoned lens plate, " << "step distance = " << step << " mm.\n\n";
    }
    N = SavedN;
}
