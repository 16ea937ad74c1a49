#include "engine/core/StableMath.h"

#include <cmath>
#include <cstdint>

namespace engine::StableMath {

namespace {

constexpr double TWO_OVER_PI = 0.63661977236758134308;
// pi/2 in three parts: the first two have their low bits zero, so k times each is exact for the
// k this reduction meets, and the sum of the three is pi/2 to about 10^-37.
constexpr double PIO2_1 = 1.57079632673412561417e+00;
constexpr double PIO2_2 = 6.07710050630396597660e-11;
constexpr double PIO2_3 = 2.02226624879595063154e-21;
constexpr double DEG_TO_RAD = 0.017453292519943295769;

constexpr double InverseFactorial(int n) {
  double f = 1.0;
  for (int i = 2; i <= n; ++i) f *= i;
  return 1.0 / f;
}

// Taylor series on |r| <= pi/4, where the first term left out is below 10^-16 of the result.
double SinKernel(double r) {
  const double r2 = r * r;
  double p = -InverseFactorial(15);
  p = p * r2 + InverseFactorial(13);
  p = p * r2 - InverseFactorial(11);
  p = p * r2 + InverseFactorial(9);
  p = p * r2 - InverseFactorial(7);
  p = p * r2 + InverseFactorial(5);
  p = p * r2 - InverseFactorial(3);
  return r + r * r2 * p;
}

double CosKernel(double r) {
  const double r2 = r * r;
  double p = InverseFactorial(16);
  p = p * r2 - InverseFactorial(14);
  p = p * r2 + InverseFactorial(12);
  p = p * r2 - InverseFactorial(10);
  p = p * r2 + InverseFactorial(8);
  p = p * r2 - InverseFactorial(6);
  p = p * r2 + InverseFactorial(4);
  p = p * r2 - 0.5;
  return 1.0 + r2 * p;
}

// The sine (or cosine) of quadrant `k` plus `r` radians, |r| <= pi/4.
double SinOfQuadrant(int64_t k, double r) {
  switch (static_cast<int>(k & 3)) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
  }
}

// x = k * pi/2 + r.
int64_t Reduce(double x, double& r) {
  const double k = std::floor(x * TWO_OVER_PI + 0.5);
  r = ((x - k * PIO2_1) - k * PIO2_2) - k * PIO2_3;
  return static_cast<int64_t>(k);
}

}  // namespace

double Sin(double radians) {
  if (!std::isfinite(radians)) return radians - radians;  // NaN, as the C library gives
  double r = 0;
  const int64_t k = Reduce(radians, r);
  return SinOfQuadrant(k, r);
}

double Cos(double radians) {
  if (!std::isfinite(radians)) return radians - radians;
  double r = 0;
  const int64_t k = Reduce(radians, r);
  return SinOfQuadrant(k + 1, r);
}

void SinCosDegrees(double degrees, double& sine, double& cosine) {
  if (!std::isfinite(degrees)) {
    sine = cosine = degrees - degrees;
    return;
  }
  // fmod is exact; then the nearest quarter turn, and what is left, in radians.
  const double turn = std::fmod(degrees, 360.0);
  const double k = std::floor(turn / 90.0 + 0.5);
  const double r = (turn - k * 90.0) * DEG_TO_RAD;
  const int64_t quadrant = static_cast<int64_t>(k);
  sine = SinOfQuadrant(quadrant, r);
  cosine = SinOfQuadrant(quadrant + 1, r);
}

}  // namespace engine::StableMath
