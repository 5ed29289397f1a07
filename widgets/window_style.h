#pragma once

#include <QProxyStyle>

namespace quelmar {

// The window's style: Qt's Fusion, with two changes.
// - The classic desktop metrics the window's controls are laid out for: a
//   13 px radio indicator with 3 px to its caption. Fusion's 14 + 6 px would
//   cut off captions such as "kHz" in their fixed widths.
// - On a dark palette, a radio button's circle in a colour that stands out
//   from the window (kMinimumControlContrast). Fusion draws it in the window's
//   colour darkened, about 1.2:1 to 1.7:1 against a dark window.
class WindowStyle : public QProxyStyle {
public:
    WindowStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace quelmar
