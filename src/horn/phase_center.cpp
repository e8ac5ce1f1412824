#include "horn/phase_center.h"

#include "antenna/antenna.h"
#include "horn/fresnel.h"
#include "console/console.h"

#include <cfloat>
#include <cmath>
#include <ostream>

double epc(double l, double q, double c2, double s2, double C, double S)
{
    return l * (1 - (c2 * C + s2 * S) * q / (C * C + S * S));
}

double hpc(double l, double r, double t, double cd, double sd)
{
    return l * (1 + (r * cd + t * sd) / (cd * cd + sd * sd));
}

double E_Phase_Center(double a, double v, double l, double& lv, double& hv)
{
    double q = a / (2.0 * v);
    double fcl, fch, fsl, fsh;
    double fc = fresnel_cos(q, fcl, fch);
    double fs = fresnel_sin(q, fsl, fsh);
    double c2 = std::cos(Pi2 * q * q);
    double s2 = std::sin(Pi2 * q * q);
    double result = epc(l, q, c2, s2, fc, fs);
    hv = epc(l, q, c2, s2, fch, fsh);
    lv = epc(l, q, c2, s2, fcl, fsl);
    return result;
}

double H_Phase_Center(double a, double v, double l, double& lv, double& hv)
{
    double U = v / a + a / (2 * v);
    double W = v / a - a / (2 * v);
    double u2 = Pi2 * U * U;
    double w2 = Pi2 * W * W;
    double R = W * std::cos(u2) - U * std::cos(w2);
    double T = U * std::sin(w2) - W * std::sin(u2);
    double sul, suh, swl, swh, cul, cuh, cwl, cwh;
    double su = fresnel_sin(U, sul, suh);
    double sw = fresnel_sin(W, swl, swh);
    double cu = fresnel_cos(U, cul, cuh);
    double cw = fresnel_cos(W, cwl, cwh);
    double CD = cu - cw;
    double CDL = cul - cwh;
    double CDH = cuh - cwl;
    double SD = sw - su;
    double SDL = swl - suh;
    double SDH = swh - sul;
    double result = hpc(l, R, T, CD, SD);
    hv = hpc(l, R, T, CDH, SDH);
    lv = hpc(l, R, T, CDL, SDL);
    return result;
}

PhaseCentreBounds phase_centre_bounds(char plane, double aperture, double guide, double wavelength,
                                      double length)
{
    PhaseCentreBounds b;
    double Ap_lambda = aperture / wavelength;
    double half_flare = (aperture - guide) / 2;
    // Slant length of the walls that flare in this plane, in wavelengths.
    double side_length = std::sqrt(half_flare * half_flare + length * length) / wavelength;
    // A horn of no length and no flare in this plane is the open end of
    // the waveguide (and a mouth of no size has no field): the phase
    // centre is taken in the mouth.
    if (!(side_length > 0) || Ap_lambda == 0)
        return b;
    double v = std::sqrt(side_length / 2);
    b.evaluated = true;
    b.PC = plane == 'E' ? E_Phase_Center(Ap_lambda, v, side_length, b.dmin, b.dmax)
                        : H_Phase_Center(Ap_lambda, v, side_length, b.dmin, b.dmax);
    b.large_mouth = Ap_lambda > 1;
    return b;
}

double Phase_center(char plane, float aperture, float guide, float wavelength, float Horn_length, bool warn)
{
    PhaseCentreBounds b = phase_centre_bounds(plane, aperture, guide, wavelength, Horn_length);
    if (!b.evaluated)
        return 0.0;
    double PC = b.PC, dmin = b.dmin, dmax = b.dmax;
    Console& con = console();
    if (warn && std::fabs(dmax) - std::fabs(dmin) != std::fabs(dmax - dmin))
        con.err << " \n\nERROR: BUG in " << plane << "_Phase_Center function\n\n";
    else if (warn && PC / 16 < std::fabs(dmax - dmin) && b.large_mouth)
        con.err << " \n\nEXCESSIVE ERROR in " << plane << "_Phase_Center function \n\n";
    // A length beyond single precision (a waveguide dimension of 1e39 mm,
    // say) leaves the centre undefined; the message above has been written
    // (undefined bounds never agree) and the mouth is taken.
    if (!std::isfinite(PC))
        return 0.0;
    return PC;
}

namespace {

// Whether a length survives the narrowing to single precision.
bool fits_float(double x)
{
    double m = std::fabs(x);
    return m == 0 || (m >= FLT_MIN && m <= FLT_MAX);
}

double plane_center(char plane, double aperture, double guide, double wavelength, double length, bool warn)
{
    // The centre depends on the lengths in wavelengths only. At a
    // frequency whose lengths single precision cannot hold, they are
    // handed over in wavelengths instead.
    if (!(fits_float(aperture) && fits_float(guide) && fits_float(length) && wavelength >= FLT_MIN
          && wavelength <= FLT_MAX)) {
        aperture /= wavelength;
        guide /= wavelength;
        length /= wavelength;
        wavelength = 1.0;
    }
    return Phase_center(plane, static_cast<float>(aperture), static_cast<float>(guide),
                        static_cast<float>(wavelength), static_cast<float>(length), warn);
}

}  // namespace

// E-plane first, so that its messages come before the H-plane's.
void Antenna::horn_phasecenters(bool warn)
{
    E_phase_center = plane_center('E', E_aperture, E_wg, wavelength, axial_length, warn);
    H_phase_center = plane_center('H', H_aperture, H_wg, wavelength, axial_length, warn);
}
