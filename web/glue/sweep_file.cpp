// A network analyser's sweep file given to a frequency field of the page
// (dropped on it, or chosen after Ctrl+O). The page reads the file's bytes
// and hands them here; the core decides the fill or the refusal, and the
// page applies it through its usual handlers (web/page/quelmar_sweep.js).
#include <emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "calc/calc_state.h"
#include "platform/guarded.h"
#include "sweep/frequency_fill.h"
#include "sweep/touchstone.h"
#include "text/failure_text.h"
#include "text/language.h"
#include "text/texts.h"
#include "web/glue/returned_text.h"

// clang-format off
EM_JS(void, page_sweep_bytes, (char* bytes, int count), {
    Module.page.sweepBytes(HEAPU8.subarray(bytes, bytes + count));
});
EM_JS(void, page_sweep_filled, (int position, int button, const char16_t* text, int length, const char16_t* said,
                                int saidLength), {
    Module.page.sweepFilled(position, button, quelmarText(text, length), quelmarText(said, saidLength));
});
EM_JS(void, page_sweep_refused, (const char16_t* text, int length), {
    Module.page.sweepRefused(quelmarText(text, length));
});
// clang-format on

namespace quelmar {

namespace {

// The unit group of the frequency field at `position`; -1 for a field that takes no sweep.
int FirstUnitOf(int position)
{
    if (position == kSavedFreq1)
        return kFreq1Units;
    if (position == kSavedFreq2)
        return kFreq2Units;
    return -1;
}

// A refused file and a failure while taking one both end in the failure box.
void Refuse(const std::u16string& text) { page_sweep_refused(text.data(), int(text.size())); }

}  // namespace

}  // namespace quelmar

using namespace quelmar;

extern "C" {

// Whether the field at `position` takes sweep files.
EMSCRIPTEN_KEEPALIVE int quelmar_sweep_field(int position) { return FirstUnitOf(position) >= 0 ? 1 : 0; }

// How many bytes of a file the page reads: one past the limit is enough to
// refuse a larger file without reading it all.
EMSCRIPTEN_KEEPALIVE double quelmar_sweep_read_limit() { return double(sweep::kMaxFileBytes + 1); }

// The file dialog's patterns ("*.s1p *.s2p *.ts").
EMSCRIPTEN_KEEPALIVE const char16_t* quelmar_sweep_patterns(int* length)
{
    return Returned(std::u16string(sweep::kSweepFilePatterns), length);
}

// What the frequency fields' accessible description adds, in the page's language.
EMSCRIPTEN_KEEPALIVE const char16_t* quelmar_sweep_shortcut(int* length)
{
    return Returned(std::u16string(Translate(text::kSweepShortcut)), length);
}

// The file `name` given to the field at `position`, of which the page read
// `count` bytes: the page copies them in (sweepBytes) and is then told the
// fill, or shows the refusal.
EMSCRIPTEN_KEEPALIVE void quelmar_take_sweep_file(const char16_t* name, int nameLength, int position, int count)
{
    const int firstButton = FirstUnitOf(position);
    if (firstButton < 0 || count < 0)
        return;
    RunGuarded(
        [&] {
            std::string bytes(std::size_t(count), '\0');
            page_sweep_bytes(bytes.data(), count);
            const sweep::SweepFileOutcome outcome =
                sweep::TakeSweepFile(bytes, std::u16string_view(name, std::size_t(nameLength)), firstButton);
            if (!outcome.ok) {
                Refuse(ReportText(outcome.message, CurrentLanguage()));
                return;
            }
            page_sweep_filled(position, outcome.fill.unitButton, outcome.fill.text.data(),
                              int(outcome.fill.text.size()), outcome.announcement.data(),
                              int(outcome.announcement.size()));
        },
        [](const Exception& failure) { Refuse(ReportText(failure, CurrentLanguage())); });
}
}
