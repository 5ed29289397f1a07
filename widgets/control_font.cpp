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

QFont CaptionFont(const FontDescription& description, const QString& caption)
{
    QFont alone = FontOf(description);
    alone.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetricsF metrics(alone);
    for (const auto character : QStringView(caption).toUcs4()) {
        if (!metrics.inFontUcs4(character))
            return FontOf(description);
    }
    return alone;
}

// A face with every character draws the text the same with or without its
// stand-ins, so the caption's own font measures exactly what is drawn.
double ControlFontMeasure::Width(std::u16string_view text, const FontDescription& font) const
{
    const QString caption = ToQString(text);
    return QFontMetricsF(CaptionFont(font, caption)).horizontalAdvance(caption);
}

}  // namespace quelmar
