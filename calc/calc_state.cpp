#include "calc/calc_state.h"

namespace quelmar {

CalcStateRecord CalcState;

}  // namespace quelmar
