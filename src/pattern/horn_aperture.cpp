#include "pattern/horn_aperture.h"

#include "pattern/field_functions.h"
#include "antenna/exact_pi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A quadratic phase below this at the mouth's edge (radians) is taken as
// none: the Fresnel form would then subtract nearly equal large numbers.
constexpr double flat_phase = 1e-8;

// sin(u) / u
double sinc(double u) { return std::fabs(u) < 1e-8 ? 1 - u * u / 6 : std::sin(u) / u; }

// G = integral over |x| < w/2 of exp(-j k x^2 / (2 rho) + j kappa x) dx.
// Completing the square turns it into a Fresnel integral between
// t1 and t2 (Balanis eqs. 13-5 to 13-7): the phase is taken about the
// apex, rho from it to the mouth.
Complex flare_integral(double w, double k, double rho, double kappa)
{
    if (!(k * w * w / (8 * rho) >= flat_phase))
        return w * sinc(kappa * w / 2);
    double scale = std::sqrt(k / (exact_pi * rho));
    double centre = rho * kappa / k;
    double t1 = scale * (-w / 2 - centre);
    double t2 = scale * (w / 2 - centre);
    Complex diff = std::conj(fresnel_cs(t2) - fresnel_cs(t1));
    double size = std::sqrt(exact_pi * rho / k);
    Turn turn = turn_of(rho * kappa * kappa / (2 * k));
    return Complex(size * turn.cos, size * turn.sin) * diff;
}

}  // namespace

const PhiTurns& PhiTurns::of(const std::vector<double>& phi)
{
    if (phi != phi_) {
        phi_ = phi;
        cos.resize(phi.size());
        sin.resize(phi.size());
        for (std::size_t i = 0; i < phi.size(); ++i) {
            cos[i] = std::cos(m_ * phi[i]);
            sin[i] = std::sin(m_ * phi[i]);
        }
    }
    return *this;
}

double apex_distance(double guide, double mouth, double axial_length)
{
    if (!(mouth > guide))
        return std::numeric_limits<double>::infinity();
    return axial_length * mouth / (mouth - guide);
}

PyramidAperture::PyramidAperture(const PyramidDimensions& horn)
    : horn_(horn),
      k_(2 * exact_pi / horn.wavelength),
      rho_H_(apex_distance(horn.H_wg, horn.H_aperture, horn.axial_length)),
      rho_E_(apex_distance(horn.E_wg, horn.E_aperture, horn.axial_length))
{
}

// The cosine across the H-plane is two plane waves tilted by pi / A, each
// a flare integral (Balanis eq. 13-47); the E-plane is uniform (13-48).
Complex PyramidAperture::Fy(double kx, double ky) const
{
    double A = horn_.H_aperture;
    double tilt = exact_pi / A;
    Complex I1 = 0.5 * (flare_integral(A, k_, rho_H_, kx + tilt) + flare_integral(A, k_, rho_H_, kx - tilt));
    Complex I2 = flare_integral(horn_.E_aperture, k_, rho_E_, ky);
    return I1 * I2;
}

void PyramidAperture::radiation(double sin_theta, const std::vector<double>& phi,
                                  std::vector<Radiation>& out) const
{
    out.resize(phi.size());
    double kt = k_ * sin_theta;
    const PhiTurns& t = turns_.of(phi);
    for (std::size_t i = 0; i < phi.size(); ++i)
        out[i] = Radiation{0.0, Fy(kt * t.cos[i], kt * t.sin[i])};
}

double PyramidAperture::extent() const { return std::hypot(horn_.H_aperture, horn_.E_aperture); }

// TE11 across the mouth, E along y at its centre:
//   E_y = (kc/2) [J0(kc rho) - J2(kc rho) cos 2phi], E_x = (kc/2) J2(kc rho) sin 2phi,
// TM11 in the same orientation:
//   E_y = (kc'/2) [J0(kc' rho) + J2(kc' rho) cos 2phi], E_x = -(kc'/2) J2(kc' rho) sin 2phi.
// Integrated over phi with exp(j u cos(phi - phi')), u = k rho sin(theta),
// each cos 2phi' term brings 2 pi j^2 J2(u) cos 2phi (Abramowitz and Stegun
// 9.1.21), so the far field is E_theta = e sin(phi), E_phi = h cos(phi) with
//   TE11: e = pi kc (A0 - A2), h = pi kc (A0 + A2),
//   TM11: e = pi kc' (B0 + B2), h = pi kc' (B0 - B2),
// A_n = integral of q(rho) Jn(kc rho) Jn(u) rho drho, B_n likewise with kc',
// q the mouth's quadratic phase.
//
// The dual-mode feed adds TM11 to TE11 at the mouth, in phase unless a
// straight section is modelled (the phasing section of the W2IMU and
// Potter horns makes them arrive so; see below), in the amplitude that
// gives the E-plane the H-plane's beam: P. D. Potter,
// "A new horn antenna with suppressed sidelobes and equal beamwidths",
// Microwave Journal, vol. 6, June 1963, pp. 71-78; Olver, Clarricoats,
// Kishk and Shafai, Microwave Horns and Feeds, IEE 1994, section 4.4.
// TE11 alone lights the E-plane edge of the mouth strongly and beams
// narrower there; TM11 in phase adds at the centre and subtracts at the
// rim. Its amplitude is found for each horn, so that the E- and H-plane
// beams are equally wide at -10 dB; it lies below the amplitude that
// cancels the radial field at the wall, J1(chi'11) / (chi11 |J0(chi11)|),
// which over-corrects the E-plane in this aperture model.
//
// A straight section after the cone (the W2IMU's output section) carries
// each mode as a guided wave, its phase flat across the guide: the mouth at
// its end has no spherical phase. The two modes travel there at their own
// phase velocities, TE11 with the larger beta, and the feed is designed so
// that TE11 gains 3/4 cycle on TM11 over the section's phasing length; a
// longer or shorter section leaves TM11 ahead or behind by the difference.
ConeAperture::ConeAperture(const ConeDimensions& horn, int nodes)
    : horn_(horn), k_(2 * exact_pi / horn.wavelength)
{
    double a = horn.mouth_dia / 2;
    kc_te_ = chi_TE11 / a;
    kc_tm_ = chi_TM11 / a;
    bool straight = horn.straight_length > 0;
    double R = straight ? std::numeric_limits<double>::infinity()
                        : apex_distance(horn.guide_dia, horn.mouth_dia, horn.axial_length);
    double edge_phase = std::isfinite(R) ? k_ * a * a / (2 * R) : 0.0;
    if (nodes <= 0) {
        // The integrand turns through at most k a (the Bessel function of u),
        // chi (the mode) and the mouth's phase; Gauss-Legendre resolves that
        // with well under one node a radian. The cap keeps a mouth the
        // caller has not bounded from asking for nodes without end.
        double turns = k_ * a + chi_TM11 + edge_phase;
        nodes = 16 + static_cast<int>(std::ceil(0.75 * std::min(turns, 4.0 * largest_quadrature)));
        nodes = std::min(nodes, largest_quadrature);
    }
    Complex tm_turn = 1.0;
    if (horn.dual_mode && straight) {
        double beta_te = std::sqrt(std::max(0.0, k_ * k_ - kc_te_ * kc_te_));
        double beta_tm = std::sqrt(std::max(0.0, k_ * k_ - kc_tm_ * kc_tm_));
        double slip = horn.straight_length * (beta_te - beta_tm) / (2 * exact_pi) - 0.75;
        tm_phase_ = 2 * exact_pi * (slip - std::round(slip));
        tm_turn = std::polar(1.0, tm_phase_);
    }
    GaussRule rule = gauss_legendre(nodes, 0.0, a);
    rho_ = rule.x;
    std::size_t n = rho_.size();
    te0_.resize(n);
    te2_.resize(n);
    tm0_.resize(n);
    tm2_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double r = rho_[i];
        double phase = std::isfinite(R) ? -k_ * r * r / (2 * R) : 0.0;
        Complex wq = std::polar(rule.w[i] * r, phase);
        double j0, j2;
        bessel_j0_j2(kc_te_ * r, j0, j2);
        te0_[i] = wq * j0;
        te2_[i] = wq * j2;
        bessel_j0_j2(kc_tm_ * r, j0, j2);
        tm0_[i] = tm_turn * wq * j0;
        tm2_[i] = tm_turn * wq * j2;
    }
    if (horn.dual_mode)
        alpha_ = equal_beam_amplitude();
}

namespace {

// Half-angle at which |e|^2 or |h|^2 falls 10 dB below the axis, in
// samples of 0.25 degree; the whole half-space when it never does.
double ten_dB_angle(const std::vector<Complex>& te, const std::vector<Complex>& tm, double alpha)
{
    double axis = std::norm(te[0] + alpha * tm[0]);
    for (std::size_t i = 1; i < te.size(); ++i) {
        double now = std::norm(te[i] + alpha * tm[i]);
        if (now <= 0.1 * axis) {
            double before = std::norm(te[i - 1] + alpha * tm[i - 1]);
            return static_cast<double>(i - 1) + (before - 0.1 * axis) / (before - now);
        }
    }
    return static_cast<double>(te.size());
}

}  // namespace

double ConeAperture::equal_beam_amplitude() const
{
    const int samples = 361;
    std::vector<Complex> e_te(samples), h_te(samples), e_tm(samples), h_tm(samples);
    for (int i = 0; i < samples; ++i) {
        double theta = i * (exact_pi / 2) / (samples - 1);
        double K = 0.5 * (1 + std::cos(theta));
        auto at = static_cast<std::size_t>(i);
        mode_planes(std::sin(theta), e_te[at], h_te[at], e_tm[at], h_tm[at]);
        for (Complex* f : {&e_te[at], &h_te[at], &e_tm[at], &h_tm[at]})
            *f *= K;
    }
    auto wider_E = [&](double alpha) {
        return ten_dB_angle(e_te, e_tm, alpha) - ten_dB_angle(h_te, h_tm, alpha);
    };
    double lo = 0;
    double hi = -bessel_j1(chi_TE11) / (chi_TM11 * bessel_j0(chi_TM11));
    if (wider_E(hi) <= 0)
        return hi;
    for (int iter = 0; iter < 50; ++iter) {
        double mid = 0.5 * (lo + hi);
        (wider_E(mid) < 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Each mode's power is the integral of |E|^2 over the mouth over twice its
// wave impedance: with the fields above, pi kc^2 / 2 times the integral of
// (J0^2 + J2^2) rho drho, and Z = eta k / beta for TE11, eta beta / k for
// TM11, the guide of the mouth's diameter. Near TM11's cutoff its impedance
// falls and the same field carries more power.
double ConeAperture::tm11_power_share() const
{
    double te = 0, tm = 0;
    double a = horn_.mouth_dia / 2;
    GaussRule rule = gauss_legendre(48, 0.0, a);
    for (std::size_t i = 0; i < rule.x.size(); ++i) {
        double j0, j2;
        bessel_j0_j2(kc_te_ * rule.x[i], j0, j2);
        te += rule.w[i] * rule.x[i] * (j0 * j0 + j2 * j2);
        bessel_j0_j2(kc_tm_ * rule.x[i], j0, j2);
        tm += rule.w[i] * rule.x[i] * (j0 * j0 + j2 * j2);
    }
    double beta_te = std::sqrt(std::max(0.0, k_ * k_ - kc_te_ * kc_te_));
    double beta_tm = std::sqrt(std::max(0.0, k_ * k_ - kc_tm_ * kc_tm_));
    double p_te = kc_te_ * kc_te_ * te * beta_te / k_;
    double p_tm = alpha_ * alpha_ * kc_tm_ * kc_tm_ * tm * k_ / beta_tm;
    return p_tm > 0 ? p_tm / (p_te + p_tm) : 0.0;
}

void ConeAperture::mode_planes(double sin_theta, Complex& e_te, Complex& h_te, Complex& e_tm,
                                  Complex& h_tm) const
{
    Complex A0 = 0, A2 = 0, B0 = 0, B2 = 0;
    double kt = k_ * sin_theta;
    for (std::size_t i = 0; i < rho_.size(); ++i) {
        double j0, j2;
        bessel_j0_j2(kt * rho_[i], j0, j2);
        A0 += te0_[i] * j0;
        A2 += te2_[i] * j2;
        B0 += tm0_[i] * j0;
        B2 += tm2_[i] * j2;
    }
    double te = exact_pi * kc_te_;
    double tm = exact_pi * kc_tm_;
    e_te = te * (A0 - A2);
    h_te = te * (A0 + A2);
    e_tm = tm * (B0 + B2);
    h_tm = tm * (B0 - B2);
}

void ConeAperture::planes(double sin_theta, Complex& e, Complex& h) const
{
    Complex e_te, h_te, e_tm, h_tm;
    mode_planes(sin_theta, e_te, h_te, e_tm, h_tm);
    e = e_te + alpha_ * e_tm;
    h = h_te + alpha_ * h_tm;
}

// With E_theta = e sin(phi) and E_phi = h cos(phi):
//   F_y = (e + h)/2 + (h - e)/2 cos 2phi, F_x = -(h - e)/2 sin 2phi.
void ConeAperture::radiation(double sin_theta, const std::vector<double>& phi,
                                std::vector<Radiation>& out) const
{
    Complex e, h;
    planes(sin_theta, e, h);
    out.resize(phi.size());
    Complex mean = 0.5 * (e + h);
    Complex half_diff = 0.5 * (h - e);
    const PhiTurns& t = turns_.of(phi);
    for (std::size_t i = 0; i < phi.size(); ++i)
        out[i] = Radiation{-half_diff * t.sin[i], mean + half_diff * t.cos[i]};
}

double ConeAperture::extent() const { return horn_.mouth_dia; }

PyramidDimensions pyramid_of(const BuiltFeed& feed, double wavelength)
{
    return PyramidDimensions{wavelength, feed.H_wg, feed.E_wg, feed.H_aperture, feed.E_aperture, feed.axial_length};
}

ConeDimensions cone_of(const BuiltFeed& feed, double wavelength, bool dual_mode)
{
    return ConeDimensions{wavelength, feed.guide_dia, feed.mouth_dia, feed.axial_length, dual_mode, feed.straight_length};
}
