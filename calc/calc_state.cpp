/*
 * Holds the record the calculation steps share, gives the starting texts with the decimal mark in
 * force, and stores unit factors.
 */
#include "calc/calc_state.h"

#include "platform/decimal_mark.h"

namespace quelmar {

CalcStateRecord CalcState;

std::array<std::u16string, kWindowTextCount> InitialTexts()
{
    std::array<std::u16string, kWindowTextCount> texts;
    for (int position = 0; position < kWindowTextCount; ++position) {
        texts[position] = kInitialTexts[position];
        for (char16_t& c : texts[position]) {
            if (c == u',')
                c = DecimalMark();
        }
    }
    return texts;
}

void RememberInitialTexts() { CalcState.SavedTexts = InitialTexts(); }

void SelectUnit(int button)
{
    const UnitButton& unit = kUnitButtons[button];
    // The table's member pointer picks the field: button 4 stores 1000 in Freq2Factor.
    CalcState.*unit.factor = unit.value;
}

}  // namespace quelmar
