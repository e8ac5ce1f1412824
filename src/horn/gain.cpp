#include "horn/gain.h"

#include "antenna/antenna.h"
#include "console/console.h"

#include <cmath>
#include <ostream>

namespace {

// Polynomials through the tabulated loss curves, powers 1 to 10 (index 0
// unused: there is no constant term, so no phase error loses nothing).
const double Xle[11] = {0.0,
                        10.5075396618,   -236.610713851, 2603.14290758,  -15318.8133545,
                        55318.7209697,   -125471.932662, 178426.752358,  -153811.177005,
                        73233.5757222,   -14743.1657614};
const double Xlh[11] = {0.0,
                        -13.9134920465,  398.4347217,    -4241.37951372, 24010.7335428,
                        -79636.863311,   162957.754379,  -208325.065791, 162037.036743,
                        -70133.3772858,  12951.940007};

double polynomial(const double (&x)[11], double arg)
{
    double sum = 0;
    for (int i = 1; i <= 10; ++i)
        sum += std::pow(arg, i) * x[i];
    return sum;
}

}  // namespace

double phase_error(double aperture, double flare_angle, double wavelength)
{
    // Without flare the apex is at infinity and the wavefront is plane.
    if (flare_angle == 0.0)
        return 0.0;
    // Slant radius from the apex of the flare to the edge of the mouth.
    double rho = aperture * 0.5 / std::sin(flare_angle);
    double error = aperture * aperture / (8.0 * wavelength * rho);
    // At a frequency far outside any waveguide band the squares leave the
    // range of double; the same ratio taken in wavelengths stays in it.
    if (!std::isnormal(error) && aperture != 0)
        error = (aperture / wavelength) * (aperture / rho) / 8.0;
    return error;
}

double Le(double s)
{
    if (s < 0 || s > 1) {
        console().err << "ERROR: excessive phase error in Le\n\n";
        return 1.0;
    }
    return polynomial(Xle, s);
}

double Lh(double t)
{
    if (t < 0 || t > 1) {
        console().err << "ERROR: excessive phase error in Lh\n\n";
        return 1.0;
    }
    return polynomial(Xlh, t);
}

// The E sides stand apart by the H dimension, so they lean out as the H
// dimension opens; the H sides lean out as the E dimension opens.
void Antenna::horn_angles()
{
    E_flare_angle = std::atan2((H_aperture - H_wg) * 0.5, axial_length);
    E_side = axial_length / std::cos(E_flare_angle);
    E_ang = std::atan2((E_aperture - E_wg) * 0.5, E_side);
    H_flare_angle = std::atan2((E_aperture - E_wg) * 0.5, axial_length);
    H_side = axial_length / std::cos(H_flare_angle);
    H_ang = std::atan2((H_aperture - H_wg) * 0.5, H_side);
}

void Antenna::horn_calcgain()
{
    // Gain of the mouth alone, as if its phase were uniform; the area is
    // taken in square wavelengths step by step where the squares in mm
    // would leave the range of double.
    double area = E_aperture * H_aperture / (wavelength * wavelength);
    if (!std::isnormal(area))
        area = (E_aperture / wavelength) * (H_aperture / wavelength);
    horn_gain = 10 * (std::log10(area) + 1.008);
    double s = phase_error(E_aperture, H_flare_angle, wavelength);
    double t = phase_error(H_aperture, E_flare_angle, wavelength);
    // E-plane first, so that its message comes first when both complain.
    double e_loss = Le(s);
    double h_loss = Lh(t);
    horn_gain = horn_gain - (e_loss + h_loss);
}
