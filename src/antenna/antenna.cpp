/*
 * Asks for the frequency and the waveguide, checks them, and leaves the results in the shared
 * Antenna record. get_freq must run before get_wg, which compares the guide with wavelength, and
 * check_aperture needs H_wg and H_aperture filled in. get_wg and check_aperture return nothing: a
 * failure shows only in bad, which the caller must read.
 */
#include "antenna/antenna.h"

#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <ostream>
#include <string>

Antenna::Antenna() = default;

void Antenna::get_freq()
{
    Console& con = console();
    for (;;) {
        freq = con.ask_double("\nFrequency in MHz: ");
        // c in m/s over MHz x 1000 gives millimetres.
        wavelength = c / (freq * 1000.0);
        // 1e306 MHz overflows to infinity when scaled, making the wavelength zero; isnormal
        // refuses that as well as an infinite wavelength.
        if (freq > 0 && std::isnormal(wavelength))
            break;
        con.out << (freq > 0 ? " ERROR - frequency out of range \n"
                             : " ERROR - frequency must be greater than zero \n");
    }
}

void Antenna::get_wg()
{
    Console& con = console();
    con.out << "         ____________     \n"
            << "        |     E      |   waveguide  \n"
            << "        |     ^ -->H |             Hint: for WR-90\n"
            << "        |     |      |               H = 22.86 mm. = 0.9 in.,\n"
            << "         ------------                E = 10.16 mm. = 0.4 in. \n\n";
    bad = 1;
    while (bad >= 1) {
        H_wg = ask_length("\nEnter H-plane inside dimension of waveguide in ");
        E_wg = ask_length("\nEnter E-plane inside dimension of waveguide in ");
        // The guide must carry the dominant mode (cutoff at twice the broad
        // side) without coming too close to the next one.
        if (H_wg * 0.98 > wavelength || H_wg * 2.0 < wavelength) {
            con.out << " ERROR - frequency out of waveguide range \n";
            ++bad;
            // bad starts at 1, so the third refused pair makes it 4 and ends the questions.
            if (bad > 3)
                return;
        } else {
            bad = 0;
        }
    }
}

void Antenna::check_aperture()
{
    if (H_wg > H_aperture) {
        console().out << "\n\n *** ERROR - waveguide H dimension larger than horn"
                      << " aperture \n\n"
                      << " *** Probably can't use a rectangular feedhorn for this"
                      << " f/D and waveguide.\n";
        bad = 4;
    }
}
