// The unit selectors: choosing a unit stores its factor at once; nothing is
// converted or recalculated until the next Calculate.
#include "app/tquelmar.h"
#include "calc/calc_state.h"

namespace quelmar {

namespace {
void StoreFactor(double& factor, double value)
{
    factor = value;
}
}  // namespace

void TQuelmar::RB1Click(QObject*) { StoreFactor(CalcState.Freq1Factor, kHertz); }
void TQuelmar::RB2Click(QObject*) { StoreFactor(CalcState.Freq1Factor, kKilohertz); }
void TQuelmar::RB3Click(QObject*) { StoreFactor(CalcState.Freq1Factor, kMegahertz); }
void TQuelmar::RB4Click(QObject*) { StoreFactor(CalcState.Freq2Factor, kHertz); }
void TQuelmar::RB5Click(QObject*) { StoreFactor(CalcState.Freq2Factor, kKilohertz); }
void TQuelmar::RB6Click(QObject*) { StoreFactor(CalcState.Freq2Factor, kMegahertz); }
void TQuelmar::RB7Click(QObject*) { StoreFactor(CalcState.CapFactor, kPicofarad); }
void TQuelmar::RB8Click(QObject*) { StoreFactor(CalcState.CapFactor, kNanofarad); }
void TQuelmar::RB9Click(QObject*) { StoreFactor(CalcState.CapFactor, kMicrofarad); }

}  // namespace quelmar
