/*
 * Builds on Fusion whatever style the desktop would pick, and answers three radio button metrics
 * itself.
 */
#include "widgets/classic_metrics_style.h"

#include <QStyleFactory>

namespace quelmar {

namespace {
constexpr int kIndicatorSize = 13;
constexpr int kIndicatorSpacing = 3;
}  // namespace

ClassicMetricsStyle::ClassicMetricsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ClassicMetricsStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Check boxes ask for metrics of their own, such as PM_IndicatorWidth, and so keep Fusion's
    // sizes.
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return kIndicatorSize;
    case PM_RadioButtonLabelSpacing: return kIndicatorSpacing;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

}  // namespace quelmar
