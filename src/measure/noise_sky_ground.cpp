/*
 * Finds a receiver's noise temperature and noise figure from the Y factor between cold sky and
 * warm ground. sun_gnd_NF reads the two temperatures once, then solves and prints for each Y
 * factor until one of 0 dB or less is typed.
 */
#include "measure/noise_sky_ground.h"

#include "antenna/antenna.h"
#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <ostream>

float fahrenheit_to_kelvin(float fahrenheit)
{
    // Worked in double and narrowed at the end: 68 degrees Fahrenheit gives 36 / 1.8 + 273 = 293
    // K.
    return static_cast<float>((fahrenheit - 32.0) / 1.8 + 273.0);
}

double receiver_noise_temperature(float Tground, double Tsky, double Y_db)
{
    // Y = (Tground + Te) / (Tsky + Te), solved for Te.
    double Y_factor = std::pow(10.0, 0.1 * Y_db);
    // With ground at 290 K, sky at 10 K and 3.01 dB, the factor is 2 and Te is (290 - 20) / 1 =
    // 270 K.
    return (Tground - Y_factor * Tsky) / (Y_factor - 1);
}

double noise_figure_db(double Te)
{
    // A Te of 290 K gives 3.01 dB; at -290 K the logarithm's argument reaches zero, and below that
    // it is negative.
    return 10.0 * std::log10(Te / 290.0 + 1);
}

namespace {

// Why a Y factor gives no finite noise temperature.
const char* no_temperature_reason(double Y_db)
{
    // The exact comparison is meant: a tiny positive Y_db can round to a factor of exactly 1,
    // which makes the divisor in receiver_noise_temperature zero.
    if (std::pow(10.0, 0.1 * Y_db) == 1.0)
        return "no finite value - Y-factor too close to 0 dB";
    return "no finite value - Y-factor or temperatures too large";
}

void write_noise(Console& con, double Y_db, double Te)
{
    std::ostream& os = con.out;
    const bool Te_finite = std::isfinite(Te);
    con.digits(4);
    os << "\n    Receiver Noise temperature = ";
    if (Te_finite)
        os << Te << " K\n\n";
    else
        os << no_temperature_reason(Y_db) << "\n\n";

    // Left at 3 digits for the rest of the task.
    con.digits(3);
    os << "\n    Receiver Noise figure = ";
    // The 0.0 only fills the variable; the branch for a Te that is not finite comes first, so it
    // is never printed.
    const double nf_db = Te_finite ? noise_figure_db(Te) : 0.0;
    if (!Te_finite)
        os << no_temperature_reason(Y_db) << "\n\n";
    else if (std::isfinite(nf_db))
        os << nf_db << " dB\n\n";
    else
        os << "no finite value - noise temperature at or below -290 K\n\n";
}

}  // namespace

void Antenna::sun_gnd_NF()
{
    Console& con = console();
    const double Tsky = con.ask_double("\nEnter temperature of cold sky in K: ");
    float Tground = 0;
    if (current_units() == UnitSystem::english)
        Tground = fahrenheit_to_kelvin(con.ask_float("\nEnter temperature of ground in degrees Fahrenheit: "));
    else
        Tground = con.ask_float("\nEnter temperature of ground in K: ");
    con.out << "\n\n";
    con.out << "Enter a negative Y-factor to return to Main Menu\n\n\n";
    for (;;) {
        const double Y_db = con.ask_double("\nEnter Y-factor (difference between sky and ground) in dB: ");
        // At 0 dB the two noise powers are equal and there is no solution.
        if (Y_db <= 0)
            return;
        write_noise(con, Y_db, receiver_noise_temperature(Tground, Tsky, Y_db));
    }
}

void noise_sky_ground()
{
    console().out << "\nTo calculate Noise Figure by comparing noise received \n"
                  << "from cold sky and warm ground:\n";
    // No get_freq call is needed, since nothing in this calculation uses the wavelength.
    Antenna receiver;
    receiver.sun_gnd_NF();
}
