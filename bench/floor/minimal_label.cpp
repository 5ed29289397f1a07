// The toolkit's floor: the least a Qt Widgets program can show.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Quelmar"));
    label.show();
    return application.exec();
}
