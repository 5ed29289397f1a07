#include "calc/calc_state.h"

namespace quelmar {

CalcStateRecord CalcState;

void SelectUnit(int button)
{
    const UnitButton& unit = kUnitButtons[button];
    CalcState.*unit.factor = unit.value;
}

}  // namespace quelmar
