#include "horn/horn.h"

#include "console/console.h"
#include "console/units.h"

#include <cfloat>
#include <cmath>
#include <ostream>
#include <string>

namespace {

// Axial length of the optimum horn in wavelengths, by whole dB of gain
// from 10 to 25. Single precision on purpose: the designs rest on these
// values as stored.
const float G[26] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                     0.08f, 0.24f, 0.4f, 0.6f, 0.88f, 1.25f, 1.7f, 2.25f, 3.0f, 4.0f,
                     5.2f, 6.7f, 8.7f, 11.2f, 14.3f, 18.3f};

// A horn dimension typed in the user's units, held in mm. A dimension of
// no size leaves the gain and the phase centres undefined; the phase
// centres carry the lengths in single precision, so a dimension must not
// fall below the smallest normal one, nor exceed what a template can draw.
double ask_dimension(const std::string& text)
{
    Console& con = console();
    for (;;) {
        double v = ask_length("\n" + text);
        if (!(v > 0))
            con.out << " ERROR - dimension must be greater than zero \n";
        else if (v < FLT_MIN || v > horn_max_dimension)
            con.out << " ERROR - dimension out of range \n";
        else
            return v;
    }
}

}  // namespace

Horn::Horn()
{
    freq = 0;
    H_wg = 0;
    E_wg = 0;
    wavelength = 0;
    horn_gain = 0;
    axial_length = 0;
    H_aperture = 0;
    E_aperture = 0;
    E_phase_center = 0;
    H_phase_center = 0;
    simplegain = 0;
    E_flare_angle = 0;
    E_side = 0;
    E_ang = 0;
    H_flare_angle = 0;
    H_side = 0;
    H_ang = 0;
}

void Horn::optimum_dimensions(int gain_dB)
{
    axial_length = G[gain_dB] * wavelength;
    double gain_ratio = std::exp(gain_dB * 0.2302585);
    // Mouth proportions of the optimum horn, in wavelengths at 0 dB.
    H_aperture = std::sqrt(gain_ratio) * (wavelength * 0.4675);
    E_aperture = std::sqrt(gain_ratio) * (wavelength * 0.3463);
}

void Horn::lookup()
{
    Console& con = console();
    double gain = 0;
    bad = 1;
    while (bad != 0) {
        gain = con.ask_double("\nEnter desired gain of horn in dB: ");
        if (gain < 10.0 || gain > 25.0)
            con.out << "Gain must be between 10 and 25 dB";
        else
            bad = 0;
    }
    // The table has whole dB only: 17.9 dB designs the 17 dB horn.
    optimum_dimensions(static_cast<int>(gain));
    con.digits(4);
    con.out << "\n" << " CALCULATED HORN DIMENSIONS: \n"
            << "\n" << "   Axial length of horn is " << shown_length(axial_length)
            << "\n" << "   H-plane aperture of horn is " << shown_length(H_aperture)
            << "\n" << "   E-plane aperture of horn is " << shown_length(E_aperture);
}

void Horn::simple_gain()
{
    simplegain = 10 * std::log10((H_aperture / wavelength) * 4.5 * (E_aperture / wavelength)) + 2.14;
}

void Antenna::horn_dimensions()
{
    console().out << "\n" << "ENTER DESIRED PHYSICAL DIMENSIONS OF HORN: ";
    axial_length = ask_dimension("Enter axial length of horn in ");
    H_aperture = ask_dimension("Enter H-plane aperture of horn in ");
    E_aperture = ask_dimension("Enter E-plane aperture of horn in ");
}

void Horn::write_data(std::ostream& ostrm)
{
    ostrm.precision(3);
    ostrm << " \nSimple (uncorrected aperture) gain of horn is " << simplegain << " dBi \n"
          << " \nImproved gain (corrected for flare angle and length) of horn is " << horn_gain
          << " dBi \n\n"
          << "H-Plane phase center is " << H_phase_center << " wavelengths inside horn mouth\n"
          << "E-Plane phase center is " << E_phase_center << " wavelengths inside horn mouth\n";
}

Horn built_horn(const BuiltFeed& feed)
{
    Horn h;
    h.freq = feed.freq;
    h.wavelength = c / (feed.freq * 1000.0);
    h.H_wg = feed.H_wg;
    h.E_wg = feed.E_wg;
    h.H_aperture = feed.H_aperture;
    h.E_aperture = feed.E_aperture;
    h.axial_length = feed.axial_length;
    h.simple_gain();
    h.horn_angles();
    h.horn_calcgain();
    h.horn_phasecenters(false);
    h.coords();
    return h;
}
