/*
 * Turns font descriptions into the QFonts the controls draw with, and measures text in those same
 * fonts, so that measured and drawn widths agree. The language is read at each call, so a font
 * made before a language change keeps its old Han face.
 */
#include "widgets/control_font.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <string_view>

#include "text/language.h"
#include "widgets/qt_text.h"

namespace quelmar {

namespace {

QString HanFace(std::string_view language)
{
    if (language == "zh_CN")
        return QStringLiteral("Noto Sans CJK SC");
    if (language == "ja")
        return QStringLiteral("Noto Sans CJK JP");
    return {};
}

}  // namespace

QFont WithHanFace(QFont font)
{
    // Tahoma under "ja" becomes the list Tahoma, Noto Sans CJK JP: the second face serves only
    // characters the first lacks.
    if (const QString han = HanFace(CurrentLanguage()); !han.isEmpty())
        font.setFamilies({font.family(), han});
    return font;
}

QFont FontOf(const FontDescription& description)
{
    QFont font = WithHanFace(QFont(ToQString(description.face)));
    font.setPixelSize(description.pixelHeight);
    font.setBold(description.bold);
    return font;
}

QFont ControlFont(const FontDescription& description, const QString& caption)
{
    // Compares addresses, not values: a copy of kWarningFont would get the ordinary font.
    if (&description != &kWarningFont)
        return FontOf(description);
    QFont alone = FontOf(description);
    alone.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetricsF metrics(alone);
    // UCS-4, so that a character outside the BMP is looked up whole, not as two surrogates.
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

bool ControlFontMeasure::DrawsDesignedFaces() const
{
    return QFontInfo(FontOf(kWindowFont)).family() == ToQString(kWindowFont.face);
}

}  // namespace quelmar
