#include <QApplication>
#include <QWidget>

#include "platform/extended.h"

int main(int argc, char* argv[])
{
    quelmar::ResetFloatingPointUnit();
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quelmar"));
    window.show();
    return application.exec();
}
