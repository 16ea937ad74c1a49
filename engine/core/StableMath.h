// Sine and cosine that give the same bits on every platform. The C libraries (glibc on the
// desktop, musl in the browser) each round their own sin and cos a little differently, so a
// rotation worked out through them could differ in the last bit from one platform to the other.
// These use only additions and multiplications in double precision, which IEEE 754 fixes exactly
// (the build turns off fused multiply-adds), and are accurate to about one part in 10^16.
#pragma once

namespace engine {

namespace StableMath {

// Radians. Accurate for |x| up to about 10^6; beyond that the reduction loses precision (but
// still gives the same bits everywhere).
double Sin(double radians);
double Cos(double radians);
// Degrees, reduced in degrees first, so whole turns and quarter turns come out exact.
void SinCosDegrees(double degrees, double& sine, double& cosine);

}  // namespace StableMath

}  // namespace engine
