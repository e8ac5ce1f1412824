// Horn mouths as radiating apertures: the field in the mouth (the guide's
// mode with the spherical phase of the flare, taken as quadratic about the
// flare's apex; flat at the end of a straight section) and its radiation
// integral F = integral of E_a exp(jk r'.r) over the mouth, whose x and y
// parts give the far field of a Huygens aperture (feed_pattern.h). Lengths in mm, angles in radians; F in mm^2
// for a mouth field of 1 at its centre (TE10) or its guide normalisation
// (TE11, TM11). The mouth lies in the plane z = 0, the E field along y,
// the H-plane is phi = 0, the E-plane phi = 90 degrees. Pure computation.
#pragma once

#include "antenna/built_feed.h"

#include <complex>
#include <vector>

using Complex = std::complex<double>;

// Distance along the axis from the apex of a flare to its mouth, mm: the
// walls open from `guide` to `mouth` over `axial_length`. Infinite (a plane
// wave) when the walls do not open.
double apex_distance(double guide, double mouth, double axial_length);

struct PyramidDimensions {
    double wavelength = 0;  // mm
    double H_wg = 0, E_wg = 0;              // inside of the feeding guide
    double H_aperture = 0, E_aperture = 0;  // mouth
    double axial_length = 0;                // guide to mouth along the axis
};

struct ConeDimensions {
    double wavelength = 0;
    double guide_dia = 0;
    double mouth_dia = 0;
    double axial_length = 0;  // of the cone, from the guide to its wide end
    bool dual_mode = false;   // TM11 added to TE11 (see ConeAperture)
    // A straight guide of the mouth's diameter after the cone, the mouth at
    // its end; 0 for none.
    double straight_length = 0;
};

// The aperture model's dimensions of a feed as built, at `wavelength`
// (a cone's straight section with it; TM11 beside TE11 for `dual_mode`).
PyramidDimensions pyramid_of(const BuiltFeed& feed, double wavelength);
ConeDimensions cone_of(const BuiltFeed& feed, double wavelength, bool dual_mode);

// The two parts of a radiation integral.
struct Radiation {
    Complex x, y;
};

// The far-field source of the pattern sampler: F at one sin(theta) for a
// set of phi, and the largest extent of the mouth (mm), which sets how
// finely the pattern must be sampled.
class Aperture {
public:
    virtual ~Aperture() = default;
    virtual void radiation(double sin_theta, const std::vector<double>& phi, std::vector<Radiation>& out) const = 0;
    virtual double extent() const = 0;
};

// cos(m phi) and sin(m phi) of the phi samples last asked for: the
// sampler asks the same ones at every theta. Kept in the aperture (which
// one thread uses at a time) and made again when the samples change.
class PhiTurns {
public:
    explicit PhiTurns(double m) : m_(m) {}
    const PhiTurns& of(const std::vector<double>& phi);
    std::vector<double> cos, sin;

private:
    double m_;
    std::vector<double> phi_;
};

// TE10 mouth: E_y = cos(pi x / A) exp(-jk (x^2 / 2 rho_H + y^2 / 2 rho_E)),
// rho_H and rho_E the apex distances of the H- and E-plane flares.
// F_y = I1(kx) I2(ky) in closed form with Fresnel integrals (Balanis,
// Antenna Theory, 3rd ed., sections 13.2 to 13.4, eqs. 13-46 to 13-48;
// Love, Electromagnetic Horn Antennas); F_x = 0.
class PyramidAperture : public Aperture {
public:
    explicit PyramidAperture(const PyramidDimensions& horn);
    Complex Fy(double kx, double ky) const;
    void radiation(double sin_theta, const std::vector<double>& phi, std::vector<Radiation>& out) const override;
    double extent() const override;

private:
    PyramidDimensions horn_;
    double k_;
    double rho_H_, rho_E_;
    mutable PhiTurns turns_{1};
};

// Circular mouth with TE11 and, for the dual-mode feed, TM11; radiation
// integrals over the radius by Gauss-Legendre quadrature, the angle in
// closed form through the Bessel identities (Silver, Microwave Antenna
// Theory and Design, section 6.8; Balanis section 13.6).
class ConeAperture : public Aperture {
public:
    // `nodes` of the radial quadrature; 0 chooses them from the size.
    explicit ConeAperture(const ConeDimensions& horn, int nodes = 0);
    void radiation(double sin_theta, const std::vector<double>& phi, std::vector<Radiation>& out) const override;
    double extent() const override;
    // Co-polar E-plane (e) and H-plane (h) parts: the far field is
    // E_theta = e sin(phi), E_phi = h cos(phi), times the Huygens factor.
    void planes(double sin_theta, Complex& e, Complex& h) const;
    // The same for each mode alone, TM11 at unit amplitude.
    void mode_planes(double sin_theta, Complex& e_te, Complex& h_te, Complex& e_tm, Complex& h_tm) const;
    // Amplitude of TM11 against TE11 (mouth fields as written in the
    // source), TM11's phase ahead of TE11 at the mouth (radians, in
    // -pi to pi), and the share of the power of the two modes that TM11
    // carries there, each mode's power with its own wave impedance.
    double tm11_amplitude() const { return alpha_; }
    double tm11_phase() const { return tm_phase_; }
    double tm11_power_share() const;

private:
    ConeDimensions horn_;
    double k_;
    double kc_te_, kc_tm_;  // cutoff wavenumbers, 1/mm
    double alpha_ = 0;
    double tm_phase_ = 0;
    double equal_beam_amplitude() const;
    // Quadrature nodes over the radius, with the mode functions there and
    // the weights times radius times the mouth's phase.
    std::vector<double> rho_;
    std::vector<Complex> te0_, te2_, tm0_, tm2_;
    mutable PhiTurns turns_{2};
};

// The most radial nodes a cone's quadrature takes: a 50-wavelength mouth
// with 10 wavelengths of phase at its rim needs about 190.
inline constexpr int largest_quadrature = 400;

// First zeros of J1' and of J1: TE11 and TM11 cutoffs are chi / radius.
inline constexpr double chi_TE11 = 1.8411837813406593;
inline constexpr double chi_TM11 = 3.8317059702075125;
