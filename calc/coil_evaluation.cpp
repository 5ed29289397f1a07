/*
 * Computes the coil's values through CalcState, so the order of calls matters: both squared
 * frequencies, their ratio, the self-capacitance, then the inductance, each step reading what
 * earlier ones stored.
 */
#include "calc/coil_evaluation.h"

#include "calc/calc_state.h"

namespace quelmar {

double SquaredOmega(Extended f, double factor)
{
    const Extended a = Mul(f, kTwoPi);
    const Extended b = Mul(a, factor);
    const Extended c = Mul(b, b);
    return StoreToDouble(c);
}

void EvaluateCapRatio()
{
    CalcState.OmegaSqDiff = StoreToDouble(Sub(CalcState.Omega1Sq, CalcState.Omega2Sq));
    // Equal nonzero frequencies make OmegaSqDiff 0; the division then fails and CapRatio keeps its
    // old value.
    CalcState.CapRatio = StoreToDouble(Div(CalcState.Omega2Sq, CalcState.OmegaSqDiff));
}

void EvaluateSelfCap(Extended cx)
{
    const Extended d = Mul(cx, CalcState.CapFactor);
    const Extended e = Mul(d, CalcState.CapRatio);
    CalcState.SelfCap = StoreToDouble(e);
}

void EvaluateIndQuantity()
{
    // The picofarad value is held as binary64 before it meets Omega1Sq.
    const double p = StoreToDouble(Div(CalcState.SelfCap, kPicofarad));
    const Extended q = Mul(p, CalcState.Omega1Sq);
    const Extended r = Div(1.0, q);
    CalcState.IndQuantity = StoreToDouble(r);
}

}  // namespace quelmar
