// Qt's own texts in the user's language, the window's own in German. Runs
// with LANG=de_DE.UTF-8 (tests/CMakeLists.txt).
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
#include "widgets/application.h"

using namespace quelmar;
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
    void contextMenuSpeaksGerman_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("input") << "MaskEdit1";
        QTest::newRow("result") << "Edit1";
    }

    void contextMenuSpeaksGerman()
    {
        QFETCH(QString, field);
        WindowFixture f;
        const QStringList texts = ActionTexts(f.window->findChild<QLineEdit*>(field));
        QVERIFY2(texts.contains(QStringLiteral("&Kopieren")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Alles auswählen")), qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.contains(QStringLiteral("&Copy")), qPrintable(texts.join(u'|')));
        // The window's own texts are no translations.
        QCOMPARE(f.window->Label4->text(), QStringLiteral("Eigenkapazität ..................."));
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
        ReportFailure(EZeroDivide().message());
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
