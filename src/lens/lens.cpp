#include "lens/lens.h"

#include "console/console.h"
#include "console/output_file.h"
#include "console/units.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

Lens::Lens() = default;

long plate_count(double Lens_diam, double spacing)
{
    double whole = std::trunc(Lens_diam / (spacing * 2.0));
    // Far beyond any 16-bit count; keeps the conversion defined.
    if (!(std::fabs(whole) < 1e9))
        return whole < 0 ? -1000000000L : 1000000000L;
    long n = static_cast<long>(whole);
    // Rounds up once the rest exceeds half a spacing (a quarter step).
    if (Lens_diam - n * 2.0 * spacing > spacing * 0.5)
        ++n;
    return n;
}

void Lens::dimension()
{
    Console& con = console();
    bad = 1;
    while (bad >= 1) {
        Lens_diam = ask_length("Enter approximate lens diameter in ");
        spacing = ask_length("Enter EXACT lens plate spacing in ");
        long n = plate_count(Lens_diam, spacing);
        // Below half a wavelength the plates cut the wave off; at a
        // wavelength or more the next mode can travel between them.
        if (wavelength / 2 > spacing)
            con.out << " ERROR - lens plate spacing below cutoff \n";
        else if (spacing >= wavelength)
            con.out << " ERROR - lens plate spacing greater than wavelength \n";
        else if (n < 1)
            con.out << " ERROR - lens diameter too small for this plate spacing \n";
        else if (n > INT16_MAX)
            con.out << " ERROR - lens diameter too large for this plate spacing \n";
        else {
            bad = 0;
            break;
        }
        ++bad;
        if (bad >= 3)
            return;
    }
}

void Lens::calculate()
{
    N = static_cast<std::int16_t>(plate_count(Lens_diam, spacing));
    Lens_diam = N * 2.0 * spacing;
    // The lens collects over its diameter what the horn's E-plane mouth
    // collects over its own.
    Gain_lens = 10 * std::log10((Lens_diam / E_aperture) * (Lens_diam / E_aperture));
    // Phase velocity between parallel plates: the index falls to 0 at
    // cutoff, where the spacing is half a wavelength.
    index = std::sqrt(1 - (wavelength / (spacing * 2)) * (wavelength / (spacing * 2)));
    BW_E_horn = (56.0 / (E_aperture / wavelength)) / crad;
    // The lens edge lies on the edge of the horn's E-plane beam.
    lens_focal_length = Lens_diam / (std::tan(BW_E_horn / 2.0) * 2.0);
}

void Lens::phasecheck()
{
    Console& con = console();
    con.out << "E-Plane phase center is " << E_phase_center << " wavelengths inside horn mouth\n";
    con.out << "H-Plane phase center is " << H_phase_center << " wavelengths inside horn mouth\n\n";
    // A lens has one focus: the two planes must be focused together.
    if (std::fabs(E_phase_center - H_phase_center) > 0.062) {
        compensate = 1;
        con.out << "     Phase correction may be in order,\n "
                << "     or you might want a different horn\n\n";
    } else {
        compensate = 0;
    }
}

void mlens()
{
    Console& con = console();
    con.out << "\n\nMETAL PLATE LENS ANTENNA DESIGN\n\n";
    Lens lens;
    lens.get_freq();
    lens.dimension();
    if (lens.bad >= 3)
        return;
    lens.get_wg();
    lens.horn_dimensions();
    lens.horn_angles();
    lens.horn_calcgain();
    lens.calculate();
    lens.horn_phasecenters();
    // Dimensions far out of proportion to the wavelength (or beyond the
    // range of double precision) leave no gain, focus or phase centre
    // that is a real number.
    if (!lens.listable()) {
        con.out << "\n ERROR - lens design out of range for these dimensions \n";
        return;
    }
    lens.phasecheck();
    lens.write_data(con.out, 1);
    if (con.ask_answer(" Save this lens design to file (yes or NO) ") != 'Y')
        return;
    OutputFile file;
    if (!open_output(file, con.ask_file_name("\nEnter output filename: ")))
        return;
    lens.banner(file.stream());
    lens.write_data(file.stream(), 0);
    lens.crude_graphics(file.stream());
    commit_output(file);
}
