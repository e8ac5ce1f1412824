// The templates of the tiling tests: worked examples that fit one sheet
// and ones that do not, each ready for its writer. Lengths in mm.
#pragma once

#include "conical/conical_horn.h"
#include "dish/dish.h"
#include "horn/test_support.h"
#include "companions/companions.h"
#include "support/dialogue.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

// optimum_wr90_horn (horn/test_support.h): 15 and 20 dB fit one sheet a
// page, 25 dB (two pages, 558 mm high) does not.

inline Dish sample_dish(double diameter, double focal_length)
{
    Dish d;
    d.diameter = diameter;
    d.focal_length = focal_length;
    d.f_over_D = focal_length / diameter;
    return d;
}

// The worked cone: 10000 MHz, 20 mm guide, 100 mm mouth, 150 mm long.
inline Conical_horn worked_cone()
{
    Conical_horn h;
    h.freq = 10000;
    h.wavelength = 29.9792456;
    h.circ_wg_diam = 20;
    h.con_aperture_dia = 100;
    h.flare_angle = std::atan(40.0 / 150.0);
    h.axial_length = 150;
    h.con_gain = 18.9759231;
    return h;
}

// A template's text, what its writer says it drew, and each page's extent.
struct Written {
    std::string text;
    Drawing drawn;
    std::vector<Extent> extents;
};

template <class T>
Written written(T t, const std::string& descriptor = "tiling test")
{
    std::ostringstream os;
    Drawing d = t.write_template(os, descriptor, current_units());
    std::vector<Extent> e = page_extents(d);
    return {os.str(), d, e};
}
