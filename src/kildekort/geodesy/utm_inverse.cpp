// From UTM grid coordinates back to longitude and latitude.
#include "kildekort/geodesy/utm_inverse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace kildekort {
namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// The coefficients beta_1 ... beta_6 of the series that takes the scaled grid
// coordinates to the conformal sphere, each a polynomial in n to n^6.
//   n = 0 -> all 0 (a sphere needs no correction)
//   GRS 1980, n = 0.0016792203946 -> beta_1 = 0.00083773216816
std::array<double, 6> grid_to_sphere_coefficients(double n) {
  const double n2 = n * n;
  const double n3 = n2 * n;
  const double n4 = n3 * n;
  const double n5 = n4 * n;
  const double n6 = n5 * n;
  return {
      n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360 - 81 * n5 / 512 +
          96199 * n6 / 604800,
      n2 / 48 + n3 / 15 - 437 * n4 / 1440 + 46 * n5 / 105 -
          1118711 * n6 / 3870720,
      17 * n3 / 480 - 37 * n4 / 840 - 209 * n5 / 4480 + 5569 * n6 / 90720,
      4397 * n4 / 161280 - 11 * n5 / 504 - 830251 * n6 / 7257600,
      4583 * n5 / 161280 - 108847 * n6 / 3991680,
      20648693 * n6 / 638668800,
  };
}

// The tangent of the conformal latitude whose tangent of geodetic latitude is
// tau, on an ellipsoid of eccentricity e.
//   e = 0 -> tau
//   tau = 0 -> 0
//   GRS 1980, tau = 1 (45 degrees) -> 0.99330933950 (44.80768406 degrees)
double conformal_tangent(double tau, double e) {
  const double sigma = std::sinh(e * std::atanh(e * tau / std::hypot(1, tau)));
  return tau * std::hypot(1, sigma) - sigma * std::hypot(1, tau);
}

// The tangent of the geodetic latitude whose conformal latitude has the
// tangent tau_prime, by Newton's method on conformal_tangent (its derivative
// is (1 - e^2) sqrt(1 + tau'^2) sqrt(1 + tau^2) / (1 + (1 - e^2) tau^2)).
// Starting from tau_prime / (1 - e^2), two steps reach the double nearest at
// every latitude of the Earth's ellipsoids; at most ten are taken.
//   e = 0 -> tau_prime
//   GRS 1980, tau_prime = 0.99330933950 -> 1
double geodetic_tangent(double tau_prime, double e) {
  const double one_minus_e2 = 1 - e * e;
  double tau = tau_prime / one_minus_e2;
  for (int step = 0; step < 10; ++step) {
    const double tau_prime_here = conformal_tangent(tau, e);
    const double change =
        (tau_prime - tau_prime_here) * (1 + one_minus_e2 * tau * tau) /
        (one_minus_e2 * std::hypot(1, tau_prime_here) * std::hypot(1, tau));
    tau += change;
    if (!(std::abs(change) > 1e-15 * std::max(1.0, std::abs(tau)))) {
      break;
    }
  }
  return tau;
}

} // namespace

bool in_projection_domain(double easting, double northing, UtmZone zone) {
  return std::fabs(easting - utm_false_easting) <= most_easting_offset &&
         std::fabs(northing - false_northing(zone)) <= most_northing_offset;
}

GeographicPoint utm_to_geographic(double easting, double northing, UtmZone zone,
                                  const Ellipsoid &ellipsoid) {
  if (!in_projection_domain(easting, northing, zone)) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
  }
  const double f = 1 / ellipsoid.inverse_flattening;
  const double n = f / (2 - f);
  const double e = std::sqrt(f * (2 - f));
  const double n2 = n * n;
  // The rectifying radius: a quarter meridian is (pi / 2) * radius.
  const double radius = ellipsoid.semi_major_axis / (1 + n) *
                        (1 + n2 * (1.0 / 4 + n2 * (1.0 / 64 + n2 / 256)));
  const double unit = utm_scale_factor * radius;

  // zeta = xi + i eta, the grid coordinates as angles on the rectifying
  // sphere; zeta' = zeta - sum beta_j sin(2 j zeta) lies on the conformal
  // sphere, where the projection is the spherical transverse Mercator.
  const std::complex<double> zeta{(northing - false_northing(zone)) / unit,
                                  (easting - utm_false_easting) / unit};
  std::complex<double> zeta_prime = zeta;
  const std::array<double, 6> beta = grid_to_sphere_coefficients(n);
  for (int j = 1; j <= 6; ++j) {
    zeta_prime -= beta[j - 1] * std::sin(2.0 * j * zeta);
  }
  const double xi_prime = zeta_prime.real();
  const double sinh_eta_prime = std::sinh(zeta_prime.imag());
  const double cos_xi_prime = std::cos(xi_prime);

  const double tau_prime =
      std::sin(xi_prime) / std::hypot(sinh_eta_prime, cos_xi_prime);
  const double longitude =
      central_meridian(zone) +
      std::atan2(sinh_eta_prime, cos_xi_prime) * degrees_per_radian;
  const double latitude =
      std::atan(geodetic_tangent(tau_prime, e)) * degrees_per_radian;
  return {std::remainder(longitude, 360.0), latitude};
}

} // namespace kildekort
