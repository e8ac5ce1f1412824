// The metal-plate lens fed by a pyramidal horn (menu key L): plate count,
// index of the plate medium, focal length and gain over the horn, the
// horn's phase-centre match, the plate table and the text sketch.
// Lengths are typed in the user's units and held in mm; the listing is
// always in mm. Angles in radians, phase centres in wavelengths, gains in
// dB. dimension and the interactive listing read through the console.
#pragma once

#include "antenna/antenna.h"

#include <cstdint>
#include <iosfwd>

class Lens : public Antenna {
public:
    Lens();

    double Lens_diam = 0;       // first as typed, then 2 N spacing
    double spacing = 0;         // between neighbouring plates
    double width_increase = 0;  // extra width of the outermost plate with a value
    double shift[25] = {};      // no step reads it: the listing keeps its own table
    std::int16_t N = 0;         // plates on each side of the centre plate
    double BW_E_horn = 0;       // E-plane beamwidth of the feed horn
    double lens_focal_length = 0;
    double Gain_lens = 0;       // dB over the horn alone
    double index = 0;           // index of refraction of the plate medium, 0 to 1
    double lens_to_horn = 0;    // horn mouth to the centre of the lens curve
    double step = 0;            // zone step of a zoned lens
    std::int16_t compensate = 0;  // 1 when the phase centres call for correction

    // Asks the diameter and the exact spacing; the second error gives up
    // with bad = 3, an accepted pair leaves bad = 0. Needs wavelength.
    void dimension();
    // Plate count, diameter, gain, index, beamwidth and focal length.
    // Needs E_aperture. Writes nothing.
    void calculate();
    // Compares the horn's two phase centres on the console, with the
    // console's digit setting as it stands; sets compensate.
    void phasecheck();
    // True when every value the listing writes is a real number.
    bool listable() const;
    // The lens listing to ostrm, every length in mm. When interactive is
    // not 0 it also asks on the console before the plate table.
    void write_data(std::ostream& ostrm, std::int16_t interactive);
    // The fixed sketch of single- and double-curved lenses.
    void crude_graphics(std::ostream& ostrm) const;
};

// The plate count on each side of the centre plate for a typed diameter:
// whole steps of twice the spacing, one more when the rest exceeds half a
// spacing. Not narrowed to 16 bits, so the caller can see that it fits.
long plate_count(double Lens_diam, double spacing);

// Distance along the lens axis, from the centre of a circle of this
// radius, of the point where the edge of plate i (i spacings off the axis)
// meets the circle. Not a number when the edge lies off the circle.
double curve(double radius, std::int16_t i, double spacing);

// Menu key L: metal-plate lens.
void mlens();
