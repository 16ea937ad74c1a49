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
// The series' coefficients, worked out when compiling.
template <int N>
constexpr double INV_FACT = InverseFactorial(N);
template <int N>
constexpr float INV_FACT_F = static_cast<float>(InverseFactorial(N));

// Taylor series on |r| <= pi/4, where the first term left out is below 10^-16 of the result.
double SinKernel(double r) {
  const double r2 = r * r;
  double p = -INV_FACT<15>;
  p = p * r2 + INV_FACT<13>;
  p = p * r2 - INV_FACT<11>;
  p = p * r2 + INV_FACT<9>;
  p = p * r2 - INV_FACT<7>;
  p = p * r2 + INV_FACT<5>;
  p = p * r2 - INV_FACT<3>;
  return r + r * r2 * p;
}

double CosKernel(double r) {
  const double r2 = r * r;
  double p = INV_FACT<16>;
  p = p * r2 - INV_FACT<14>;
  p = p * r2 + INV_FACT<12>;
  p = p * r2 - INV_FACT<10>;
  p = p * r2 + INV_FACT<8>;
  p = p * r2 - INV_FACT<6>;
  p = p * r2 + INV_FACT<4>;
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

// Single precision, |r| <= pi/4: the Taylor series to the last term that matters in a float.
float SinKernelF(float r) {
  const float r2 = r * r;
  float p = INV_FACT_F<9>;
  p = p * r2 - INV_FACT_F<7>;
  p = p * r2 + INV_FACT_F<5>;
  p = p * r2 - INV_FACT_F<3>;
  return r + r * r2 * p;
}

float CosKernelF(float r) {
  const float r2 = r * r;
  float p = INV_FACT_F<10>;
  p = p * r2 - INV_FACT_F<8>;
  p = p * r2 + INV_FACT_F<6>;
  p = p * r2 - INV_FACT_F<4>;
  p = p * r2 + 0.5f;
  return 1.0f - r2 * p;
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

namespace {

// x = k * pi/2 + r in single precision, pi/2 in two parts (the first with its low bits zero).
float ReduceF(float x, int64_t& k) {
  constexpr float PIO2_HI = 1.5707963705062866211f;
  constexpr float PIO2_LO = -4.3711388286737928865e-8f;
  const float q = std::floor(x * static_cast<float>(TWO_OVER_PI) + 0.5f);
  k = static_cast<int64_t>(q);
  return (x - q * PIO2_HI) - q * PIO2_LO;
}

float SinOfQuadrantF(int64_t k, float r) {
  switch (static_cast<int>(k & 3)) {
    case 0: return SinKernelF(r);
    case 1: return CosKernelF(r);
    case 2: return -SinKernelF(r);
    default: return -CosKernelF(r);
  }
}

}  // namespace

float Sin(float radians) {
  if (!std::isfinite(radians)) return radians - radians;
  int64_t k = 0;
  const float r = ReduceF(radians, k);
  return SinOfQuadrantF(k, r);
}

float Cos(float radians) {
  if (!std::isfinite(radians)) return radians - radians;
  int64_t k = 0;
  const float r = ReduceF(radians, k);
  return SinOfQuadrantF(k + 1, r);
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

void SinCosDegrees(float degrees, float& sine, float& cosine) {
  // Most rotations are about one axis: the other two angles are nought, and cheap.
  if (degrees == 0.0f) {
    sine = degrees;  // keeps the sign of -0
    cosine = 1.0f;
    return;
  }
  if (!std::isfinite(degrees)) {
    sine = cosine = degrees - degrees;
    return;
  }
  // The nearest quarter turn, and what is left, in radians: no library call at all.
  constexpr float DEG_TO_RAD_F = 0.017453292519943295769f;
  const float k = std::floor(degrees * (1.0f / 90.0f) + 0.5f);
  const float r = (degrees - k * 90.0f) * DEG_TO_RAD_F;
  const float s = SinKernelF(r), c = CosKernelF(r);
  switch (static_cast<int>(static_cast<int64_t>(k) & 3)) {
    case 0: sine = s; cosine = c; break;
    case 1: sine = c; cosine = -s; break;
    case 2: sine = -s; cosine = -c; break;
    default: sine = -c; cosine = s; break;
  }
}

}  // namespace engine::StableMath
