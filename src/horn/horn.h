// The pyramidal horn record: an Antenna with its simple aperture gain and
// the corner points of its flat development (mm). lookup, the dimension
// entry and PS_template talk to the console; the other steps only compute
// or write to the stream they are given. Lengths in mm, gains in dBi.
#pragma once

#include "antenna/antenna.h"
#include "antenna/built_feed.h"
#include "console/units.h"
#include "drawing/point.h"
#include "drawing/drawing.h"

#include <cstdint>
#include <iosfwd>
#include <string>

struct CompanionOptions;  // companions/companions.h

// Largest horn dimension accepted, mm: a template's coordinates, turned
// into points, must stay within PostScript's single-precision reals.
inline constexpr double horn_max_dimension = 1e30;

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

    // The four walls laid out flat, and the template that prints them:
    // PS_template asks for the description line and the file name, then
    // write_template writes the one- or two-page PostScript (coordinates
    // in mm, the comment lines' lengths in `shown`) and returns its title
    // and what each page draws; the second page of two shows an H side in
    // place of the first E side.
    void coords();
    void PS_template(const CompanionOptions& options);
    Drawing write_template(std::ostream& os, const std::string& descriptor, UnitSystem shown) const;
    // Number of pages (1 or 2) and the translation of the first page, mm.
    std::int16_t template_layout(Point& offset) const;

    // The four result lines, 3 digits (left set on the stream).
    void write_data(std::ostream& ostrm);
};

// The horn of given dimensions as E computes it (gain, flare, phase
// centres, the walls laid out flat), ready to write its template: the one
// entry for a horn designed elsewhere (the feed command's). The phase
// centres' bound messages are not written.
Horn built_horn(const BuiltFeed& feed);

// Menu key E: existing pyramidal horn.
void oldhorn(const CompanionOptions& options);
// Menu key F: rectangular feedhorn from the G3RPE curves.
void feedhorn(const CompanionOptions& options);
// Menu key H: pyramidal horn for a gain, with template.
void newhorn(const CompanionOptions& options);
