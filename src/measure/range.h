// Antenna test range design (menu key R). Lengths are held in mm; the long
// distances (range length, heights) are shown and typed in metres or feet
// by the units setting, the source height in the user's small unit.
// Reads its answers from the console and writes its results there.
#pragma once

// The long unit of the range: mm per unit and its label. Single precision
// on purpose, so feet convert with 304.79998779296875 mm.
struct LongUnit {
    float big_u;
    const char* big_units;
};

// Metres in the metric state (metric exactly 1.0), feet otherwise.
LongUnit long_unit(float metric_setting);

// Far-field (Rayleigh) distance 2 D^2 / wavelength of an aperture of
// diameter D; all in mm.
double rayleigh_distance(double aperture, double wavelength);

// Height of the source antenna that puts the first peak of the field
// (direct ray plus ground reflection) at the measurement height; all in mm.
double source_antenna_height(double wavelength, double range_length, double meas_height);

// Menu key R: antenna range design.
void range();
