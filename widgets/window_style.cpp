#include "widgets/window_style.h"

#include <QStyleFactory>
#include <QStyleOption>

#include "form/window_layout.h"
#include "widgets/readable_colour.h"

namespace quelmar {

namespace {

// The circle is aimed this much above kMinimumControlContrast: antialiased,
// its 1 px outline covers no pixel entirely (the most covered take about 90 %).
constexpr double kCircleMargin = 1.2;

// Fusion (Qt 6.4 and 6.8) draws a radio button's circle in the window colour darkened
// by 150 %, and uses the window colour for nothing else there: it is given a
// window colour that darkens to a readable circle. The circle needs only the
// option's common part. To see the circle without this: grab an unchecked
// button on a #323232 window (paintedContrastOnDarkWindows), about 1.6:1.
QStyleOption WithReadableCircle(const QStyleOption& option)
{
    QStyleOption readable(option);
    const QColor window = option.palette.color(QPalette::Window);
    const QColor circle = ToQColor(LightenedOn(ToRgb(window), ToRgb(window), kMinimumControlContrast * kCircleMargin));
    readable.palette.setColor(QPalette::Window, circle.lighter(150));
    return readable;
}

}  // namespace

WindowStyle::WindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int WindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return kRadioCircleSize;
    case PM_RadioButtonLabelSpacing: return kRadioCaptionGap;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (element == PE_IndicatorRadioButton && IsDarkPalette(option->palette)) {
        const QStyleOption readable = WithReadableCircle(*option);
        QProxyStyle::drawPrimitive(element, &readable, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

}  // namespace quelmar
