#pragma once

#include <QProxyStyle>

namespace quelmar {

// The window's controls are laid out for the classic desktop metrics: a 13 px
// radio indicator with 3 px to its caption. Qt's Fusion style uses 14 + 6 px,
// which would cut off captions such as "kHz" in their fixed widths.
class ClassicMetricsStyle : public QProxyStyle {
public:
    ClassicMetricsStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

}  // namespace quelmar
