#include "widgets/control_font.h"

#include <QFontMetricsF>
#include <QList>
#include <QStringView>

#include "widgets/qt_text.h"

namespace quelmar {

QFont FontOf(const FontDescription& description)
{
    QFont font(ToQString(description.face));
    font.setPixelSize(description.pixelHeight);
    font.setBold(description.bold);
    return font;
}

QFont ControlFont(const FontDescription& description, const QString& caption)
{
    if (&description != &kWarningFont)
        return FontOf(description);
    QFont alone = FontOf(description);
    alone.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetricsF metrics(alone);
    for (const auto character : QStringView(caption).toUcs4()) {
        if (!metrics.inFontUcs4(character))
            return FontOf(description);
    }
    return alone;
}

// Measured in the control's own font: a font the window has loaded already,
// and no other face looked up that the control would not look up.
double ControlFontMeasure::Width(std::u16string_view text, const FontDescription& font) const
{
    const QString caption = ToQString(text);
    return QFontMetricsF(ControlFont(font, caption)).horizontalAdvance(caption);
}

}  // namespace quelmar
