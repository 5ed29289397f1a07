// The window in every language it speaks and in the pseudo-language: every
// text drawn whole with real glyphs in its control's font, no control over
// another, the same digits as in German, and the failures in the language.
// With QUELMAR_SCREENSHOTS set, each language's window is saved there.
#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>

#include <cmath>
#include <string>

#include "app/tquelmar.h"
#include "platform/decimal_mark.h"
#include "platform/failures.h"
#include "tests/window_fixture.h"
#include "text/failure_text.h"
#include "text/language.h"
#include "widgets/input_field.h"
#include "widgets/qt_text.h"

using namespace quelmar;
using quelmar::testing::LanguageScope;
using quelmar::testing::WindowFixture;

namespace {

void AddLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const std::string_view language : Languages())
        QTest::newRow(std::string(language).c_str()) << QString::fromLatin1(language.data(), language.size());
}

// Whether some face has a glyph for every character: the one asked for or one
// that stands in for it. A missing glyph is drawn as a box (glyph 0).
bool DrawnWithRealGlyphs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.glyphIndexes().contains(0))
            return false;
    }
    return true;
}

QString CaptionOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return {};
}

// The room the style leaves a push button's caption.
int CaptionRoom(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// How far a label reaches into the field it names, as designed: the column
// rule keeps that much, never more.
int DesignedOverlap(Control label)
{
    const Rect& own = Describe(label).bounds;
    const Rect& field = Describe(*Describe(label).labels).bounds;
    return std::max(0, own.left + own.width - field.left);
}

bool IsLabelOf(const QWidget* label, const QWidget* field)
{
    for (const ControlDescription& d : kControls) {
        if (d.labels && QLatin1String(d.name) == label->objectName() &&
            QLatin1String(Describe(*d.labels).name) == field->objectName())
            return true;
    }
    return false;
}

int DesignedOverlapOf(const QWidget* label)
{
    for (const ControlDescription& d : kControls) {
        if (d.labels && QLatin1String(d.name) == label->objectName())
            return DesignedOverlap(d.id);
    }
    return 0;
}

void SaveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUELMAR_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

struct Results {
    QString selfCap, capUnit, inductance, indUnit;
    QStringList reports;
    friend bool operator==(const Results&, const Results&) = default;
};

Results CalculateIn(const QString& language, const QStringList& inputs)
{
    LanguageScope scope(language);
    WindowFixture f;
    TQuelmar& w = *f.window;
    w.MaskEdit1->setText(inputs[0]);
    w.MaskEdit2->setText(inputs[1]);
    w.MaskEdit3->setText(inputs[2]);
    f.takeReports();  // an input that is no number is reported as it is set, too
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    return {w.Edit1->text(), w.CLabel->text(), w.Edit2->text(), w.LLabel->text(), f.takeReports()};
}

}  // namespace

class TestLanguages : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { LoadDecimalMark(u","); }

    void textsFitTheirControls_data() { AddLanguageRows(); }

    // Each caption is measured in the font its control draws it with.
    void textsFitTheirControls()
    {
        QFETCH(QString, language);
        LanguageScope scope(language);
        WindowFixture f;
        TQuelmar& w = *f.window;
        SaveScreenshot(w, QStringLiteral("quelmar-") + language);
        w.Label6->show();
        SaveScreenshot(w, QStringLiteral("quelmar-") + language + QStringLiteral("-warning"));

        QList<QWidget*> captioned;
        for (QLabel* label : w.findChildren<QLabel*>())
            captioned << label;
        for (QAbstractButton* button : w.findChildren<QAbstractButton*>())
            captioned << button;
        QCOMPARE(captioned.size(), 8 + 9 + 1);
        for (QWidget* control : captioned) {
            const QString caption = CaptionOf(control);
            const QString what = control->objectName() + QStringLiteral(": ") + caption;
            QVERIFY2(!caption.isEmpty(), qPrintable(what));
            QVERIFY2(DrawnWithRealGlyphs(control->font(), caption), qPrintable(what));
            const QRect onWindow(control->mapTo(&w, QPoint(0, 0)), control->size());
            QVERIFY2(w.rect().contains(onWindow), qPrintable(what));
            const double width = QFontMetricsF(control->font()).horizontalAdvance(caption);
            if (qobject_cast<QLabel*>(control))
                QVERIFY2(control->width() >= std::floor(width), qPrintable(what));
            else if (auto* button = qobject_cast<QPushButton*>(control))
                QVERIFY2(CaptionRoom(button) >= width, qPrintable(what));
            else  // the radio buttons: the caption beside the indicator; the focus frame may overhang
                QVERIFY2(control->width() >= control->sizeHint().width() - 5, qPrintable(what));
        }
        // A label reads as one: its words, then at least three leader dots.
        if (language != QLatin1String(kSourceLanguage)) {
            static const QRegularExpression wordsAndDots(QStringLiteral("^[^.].* \\.{3,}$"));
            for (QLabel* label : {w.Label1, w.Label2, w.Label3, w.Label4, w.Label5})
                QVERIFY2(wordsAndDots.match(label->text()).hasMatch(), qPrintable(label->text()));
        }
    }

    void controlsStayApart_data() { AddLanguageRows(); }

    // No two controls of the window share a pixel, the warning included; a
    // label reaches into its own field no further than designed.
    void controlsStayApart()
    {
        QFETCH(QString, language);
        LanguageScope scope(language);
        WindowFixture f;
        TQuelmar& w = *f.window;
        w.Label6->show();
        const QList<QWidget*> controls = w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 8 + 5 + 3 + 1);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                QWidget* a = controls[i];
                QWidget* b = controls[j];
                const QRect shared = a->geometry() & b->geometry();
                if (shared.isEmpty())
                    continue;
                const QString what = a->objectName() + QStringLiteral(" and ") + b->objectName();
                QVERIFY2(IsLabelOf(a, b) || IsLabelOf(b, a), qPrintable(what));
                const QWidget* label = IsLabelOf(a, b) ? a : b;
                QVERIFY2(shared.width() <= DesignedOverlapOf(label), qPrintable(what));
            }
        }
        for (QWidget* panel : {w.Panel1, w.Panel2, w.Panel3}) {
            for (QWidget* button : panel->findChildren<QRadioButton*>())
                QVERIFY2(panel->rect().contains(button->geometry()), qPrintable(button->objectName()));
        }
    }

    void calculateGivesTheGermanDigits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mark");
        for (const std::string_view language : Languages()) {
            const QString code = QString::fromLatin1(language.data(), language.size());
            QTest::addRow("%s ,", code.toLatin1().constData()) << code << QStringLiteral(",");
        }
        // The mark follows the numeric locale, not the language.
        for (const char* language : {"de", "en", "fr", "ja"})
            QTest::addRow("%s .", language) << QString::fromLatin1(language) << QStringLiteral(".");
    }

    void calculateGivesTheGermanDigits()
    {
        QFETCH(QString, language);
        QFETCH(QString, mark);
        LoadDecimalMark(ToU16String(mark));
        for (QStringList inputs : {QStringList{"984,3", "919,1", "330"}, QStringList{"28,5", "28,1", "0,47"}}) {
            inputs.replaceInStrings(QStringLiteral(","), mark);
            const Results german = CalculateIn(QStringLiteral("de"), inputs);
            QVERIFY(german.reports.isEmpty());
            QVERIFY2(german.selfCap.contains(mark), qPrintable(german.selfCap));
            QCOMPARE(CalculateIn(language, inputs), german);
        }
    }

    // The warning narrower than designed (Chinese, Japanese) and wider (English)
    // keeps the designed centre, moved by half of any growth of the labels' column.
    void warningKeepsItsCentre_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"zh_CN", "ja", "en"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void warningKeepsItsCentre()
    {
        QFETCH(QString, language);
        LanguageScope scope(language);
        WindowFixture f;
        TQuelmar& w = *f.window;
        const Rect& designed = Describe(Control::Label6).bounds;
        const int growth = w.MaskEdit1->x() - Describe(Control::MaskEdit1).bounds.left;
        const double centre = designed.left + designed.width / 2.0 + growth / 2.0;
        const QRect warning = w.Label6->geometry();
        QVERIFY2(
            std::abs(warning.left() + warning.width() / 2.0 - centre) <= 1.5,
            qPrintable(QStringLiteral("%1 to %2, centre %3").arg(warning.left()).arg(warning.right()).arg(centre)));
    }

    void failuresSpeakTheLanguage_data() { AddLanguageRows(); }

    void failuresSpeakTheLanguage()
    {
        QFETCH(QString, language);
        const QStringList noNumber{"984,3", "", "3,3"};
        const QStringList equalFrequencies{"984,3", "984,3", "3,3"};
        const Results german = CalculateIn(QStringLiteral("de"), noNumber);
        const Results germanEqual = CalculateIn(QStringLiteral("de"), equalFrequencies);

        const Results shown = CalculateIn(language, noNumber);
        const Results shownEqual = CalculateIn(language, equalFrequencies);
        LanguageScope scope(language);
        QCOMPARE(shown.reports, QStringList{ToQString(ReportText(EConvertError(u""), CurrentLanguage()))});
        QCOMPARE(shownEqual.reports, QStringList{ToQString(ReportText(EZeroDivide(), CurrentLanguage()))});
        // A sentence ends once, in the language's own full stop.
        const bool ideographic = language == QLatin1String("zh_CN") || language == QLatin1String("ja");
        for (const QString& report : shown.reports + shownEqual.reports) {
            QVERIFY2(report.endsWith(ideographic ? u'。' : u'.'), qPrintable(report));
            QVERIFY2(!report.endsWith(QStringLiteral("。。")) && !report.contains(QStringLiteral("。.")),
                     qPrintable(report));
        }
        if (language != QLatin1String(kSourceLanguage)) {
            QCOMPARE_NE(shown.reports, german.reports);
            QCOMPARE_NE(shownEqual.reports, germanEqual.reports);
        }
    }
};

QUELMAR_WIDGET_TEST_MAIN(TestLanguages)
#include "test_languages.moc"
