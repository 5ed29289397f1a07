#pragma once

#include "platform/extended.h"

namespace quelmar {

// The coil formulas, C0 = Cx·ω2²/(ω1² − ω2²) and L = 1/(C0·ω1²), step by step:
// every operation rounded to extended, every stored result then to binary64.
// Each raises EInvalidOp, EZeroDivide or EOverflow where the unit would trap,
// and then stores nothing further.

// 2π, the extended value nearest to it (35 C2 68 21 A2 DA 0F C9 01 40).
inline constexpr Extended kTwoPi = Extended::fromBits(0x4001, 0xC90FDAA22168C235);

// (f × 2π × factor)², the products in this order, rounded to binary64.
//   SquaredOmega(ReadNumberText("984,3"), 1000) -> 38248526326735.91
double SquaredOmega(Extended f, double factor);

// OmegaSqDiff := Omega1Sq − Omega2Sq, then CapRatio := Omega2Sq / OmegaSqDiff.
void EvaluateCapRatio();

// SelfCap := cx × CapFactor × CapRatio (farads).
void EvaluateSelfCap(Extended cx);

// IndQuantity := 1 / (SelfCap in picofarads, stored × Omega1Sq): henries × 1e-12.
void EvaluateIndQuantity();

}  // namespace quelmar
