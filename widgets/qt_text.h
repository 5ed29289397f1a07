#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace quelmar {

// The core's texts are UTF-16 like QString's: the Qt window converts here, at
// its edge, and nowhere else.
inline QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), text.size()); }

inline std::u16string ToU16String(const QString& text) { return text.toStdU16String(); }

}  // namespace quelmar
