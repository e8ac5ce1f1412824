// The pyramidal horn record: an Antenna with its simple aperture gain and
// the corner points of its flat development (mm). lookup and the
// dimension entry talk to the console; simple_gain and optimum_dimensions
// only compute. Lengths in mm, gains in dBi.
#pragma once

#include "antenna/antenna.h"
#include "postscript/point.h"

#include <cstdint>
#include <iosfwd>

class Horn : public Antenna {
public:
    Horn();

    double simplegain;  // uncorrected aperture gain, dBi
    Point inner[6];     // throat edge corners of the development, mm
    Point outer[6];     // mouth edge corners of the development, mm

    // Asks for the gain (10 to 25 dB), designs the optimum horn for its
    // whole dB and shows its dimensions with 4 digits (left set).
    void lookup();
    // The optimum horn of `gain_dB` (10 to 25) at the record's wavelength.
    void optimum_dimensions(int gain_dB);
    void simple_gain();

    // The four walls laid out flat, and the template that prints them.
    void coords();
    void PS_template();

    // The four result lines, 3 digits (left set on the stream).
    void write_data(std::ostream& ostrm, std::int16_t interactive);
};
