// Qt's own texts in the window's language: a field's context menu and the
// failure box never mix two. Runs under an English locale (tests/CMakeLists.txt):
// the language is the window's, not the environment's.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "platform/failures.h"
#include "tests/window_fixture.h"
#include "text/language.h"
#include "widgets/application.h"

using namespace quelmar;
using quelmar::testing::LanguageScope;
using quelmar::testing::WindowFixture;

namespace {

QStringList ActionTexts(QLineEdit* field)
{
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);  // without the shortcut
    return texts;
}

}  // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void contextMenuSpeaksTheWindowsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("selectAll");
        // clang-format off
        QTest::newRow("de input") << "de" << "MaskEdit1" << "Alles auswählen";
        QTest::newRow("de result") << "de" << "Edit1" << "Alles auswählen";
        QTest::newRow("fr") << "fr" << "MaskEdit1" << "Tout sélectionner";
        QTest::newRow("ru") << "ru" << "Edit1" << "Выделить всё";
        QTest::newRow("ja") << "ja" << "MaskEdit1" << "すべてを選択";
        // Qt has no catalogue of the pseudo-language: its own English stands.
        QTest::newRow("qps") << QString::fromLatin1(kPseudoLanguage) << "MaskEdit1" << "Select All";
        // clang-format on
    }

    void contextMenuSpeaksTheWindowsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, field);
        QFETCH(QString, selectAll);
        LanguageScope scope(language);
        WindowFixture f;
        const QStringList texts = ActionTexts(f.window->findChild<QLineEdit*>(field));
        QVERIFY2(texts.contains(selectAll), qPrintable(texts.join(u'|')));
    }

    void failureBoxButtonSpeaksGerman()
    {
        WindowFixture f;
        f.expectModal = true;
        const FailureSink collecting = SetFailureSink({});
        QString button, text;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            button = box->buttons().value(0)->text();
            text = box->text();
            QTest::keyClick(box, Qt::Key_Enter);
        });
        ReportFailure(EZeroDivide());
        SetFailureSink(collecting);
        QCOMPARE(text, QStringLiteral("Gleitkommadivision durch Null."));
        // German says "OK" too: the button comes from the German catalogue,
        // whose other buttons show that it is the one in use.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(button, QCoreApplication::translate("QPlatformTheme", "OK"));
    }
};

QUELMAR_WIDGET_TEST_MAIN(TestTranslations)
#include "test_translations.moc"
