#pragma once

namespace quelmar {

// Takes every pending window event and handles it, except key input, which
// is dropped: keys that were typed while the thread was blocked must not land
// in a text that was set afterwards.
void DiscardQueuedKeyInput();

}  // namespace quelmar
