// The window icon compiled into the program: every size the window loads is there,
// has that size, and is a picture on a transparent ground.
#include <QImage>
#include <QTest>

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void windowIconSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void windowIconSizes()
    {
        QFETCH(int, size);
        const QImage image(QStringLiteral(":/icons/%1x%1/quelmar.png").arg(size));
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(size, size));
        // A render onto an opaque background, or an empty one, fails here.
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "test_resources.moc"
