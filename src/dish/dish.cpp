#include "dish/dish.h"

#include "antenna/aperture_gain.h"
#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <ostream>
#include <string>

FeedIllumination feed_illumination(double f_over_D, double focal_length)
{
    FeedIllumination f;
    // Half-angle psi from the axis to the rim, seen from the focus:
    // tan psi = 1 / (2 f/D - 1 / (8 f/D)). The two-argument arc tangent
    // carries psi past 90 degrees when the focus lies inside the dish.
    f.feedangle = 2 * std::atan2(1.0, 2 * f_over_D - 1 / (8 * f_over_D));
    f.feedang_deg = f.feedangle * crad;
    // Polar form of the parabola about its focus.
    f.R_edge = 2 * focal_length / (std::cos(f.feedangle / 2) + 1);
    // Extra spreading loss on the longer path to the rim.
    f.Space_attn = 20 * std::log10(f.R_edge / focal_length);
    f.Desired_taper = 10 - f.Space_attn;
    f.finite = std::isfinite(f.feedang_deg) && std::isfinite(f.R_edge)
               && std::isfinite(f.Space_attn);
    f.taper_usable = f.Desired_taper > 0;
    if (!f.taper_usable)
        return f;
    // A feed whose pattern falls off as the square of the angle: 3 dB at
    // half its beamwidth, Desired_taper dB at half the feed angle.
    f.BW3 = std::sqrt(3 / f.Desired_taper) * f.feedangle;
    // A circular mouth has a beamwidth of about 66 degrees per wavelength
    // of diameter.
    f.Simple_horn_diameter = 66 / (f.BW3 * crad);
    f.finite = f.finite && std::isfinite(f.BW3 * crad) && std::isfinite(f.Simple_horn_diameter);
    return f;
}

double gain_at_half_efficiency(double diameter, double wavelength)
{
    double radius = diameter * 0.5;
    double area = pi * radius * radius;
    return aperture_gain(0.5, area, wavelength);
}

double focal_length_from_depth(double diameter, double depth)
{
    return diameter * diameter / (depth * 16.0);
}

Dish::Dish() = default;

namespace {

// A focal length whose feed results are all real numbers.
bool usable_focus(double f_over_D, double focal_length)
{
    return std::isfinite(focal_length) && focal_length > 0 && std::isfinite(f_over_D)
           && f_over_D > 0 && feed_illumination(f_over_D, focal_length).finite;
}

}  // namespace

void Dish::d_init()
{
    Console& con = console();
    for (;;) {
        diameter = ask_length("\nDiameter of dish in ");
        if (diameter <= 0)
            con.out << " ERROR - diameter must be greater than zero \n";
        else if (!std::isfinite(gain_at_half_efficiency(diameter, wavelength)))
            con.out << " ERROR - diameter out of range \n";
        else
            break;
    }

    if (con.ask_yes("\nDo you know the f/D ratio [Yes or No]?  ")) {
        for (;;) {
            f_over_D = con.ask_double(" \n Enter f/D ratio: ");
            focal_length = f_over_D * diameter;
            if (f_over_D <= 0)
                con.out << " ERROR - f/D must be greater than zero \n";
            else if (!usable_focus(f_over_D, focal_length))
                con.out << " ERROR - f/D out of range for this diameter \n";
            else
                break;
        }
    } else {
        for (;;) {
            depth = ask_length(" \n Enter Depth of dish in ");
            focal_length = focal_length_from_depth(diameter, depth);
            f_over_D = focal_length / diameter;
            if (depth <= 0)
                con.out << " ERROR - depth must be greater than zero \n";
            else if (!usable_focus(f_over_D, focal_length))
                con.out << " ERROR - depth out of range for this diameter \n";
            else
                break;
        }
        con.digits(2);
        con.out << "\n\n     f/D = " << f_over_D << "\n";
    }

    con.digits(4);
    con.out << "\nFocal length = " << shown_length(focal_length) << "\n";
    con.flush();
}

void Dish::illumination()
{
    Console& con = console();
    FeedIllumination f = feed_illumination(f_over_D, focal_length);
    feedangle = f.feedangle;
    feedang_deg = f.feedang_deg;
    R_edge = f.R_edge;
    BW3 = f.BW3;

    con.digits(3);
    con.out << "\n\n  Illumination angle for feed = " << feedang_deg << " degrees";
    con.digits(2);
    con.out << "\n  Space attenuation = " << f.Space_attn << " dB ";
    if (!f.taper_usable) {
        con.out << "\n  No feed taper gives 10 dB edge illumination at this f/D:"
                << "\n  the space attenuation alone is 10 dB or more, so no simple"
                << "\n  feed horn or 3 dB beamwidth can be given\n";
        return;
    }
    con.out << "\n  Desired taper = " << f.Desired_taper << " db " << "for 10 dB edge illumination";
    con.out << "\n\nA simple feed horn would have a diameter of " << f.Simple_horn_diameter
            << " wavelengths";
    con.digits(3);
    con.out << "\n   for a 3 dB beamwidth of " << BW3 * crad << " degrees\n";
}

void Dish::calc_gain()
{
    efficiency = 0.5;
    double radius = diameter * 0.5;
    aperture = pi * radius * radius;
    dish_gain = gain_at_half_efficiency(diameter, wavelength);
    Console& con = console();
    con.digits(3);
    con.out << "\nGain at 50% efficiency = " << dish_gain << " dBi \n";
}

void pdish(const CompanionOptions& options)
{
    Console& con = console();
    con.out << "\n\nPARABOLIC DISH ANTENNA CALCULATIONS AND TEMPLATE GENERATION\n\n";
    Dish d;
    d.get_freq();
    d.d_init();
    d.illumination();
    d.calc_gain();
    if (con.ask_yes("\nDo you want to make a PostScript template [Yes or No]?  "))
        d.PS_template(options);
}
