#include "widgets/modal_box.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace quelmar {

namespace {

// Shows the box anew whenever its owner is activated while the box is open.
class KeepAbove : public QObject {
public:
    KeepAbove(QDialog& box, QWidget* owner) : box_(&box), owner_(owner)
    {
        if (owner_)
            owner_->installEventFilter(this);
    }

    ~KeepAbove() override
    {
        if (owner_)
            owner_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && box_ && box_->isVisible()) {
            // Once the activation has been handled: showing the box takes it back.
            QTimer::singleShot(0, box_, [box = box_] {
                if (!box->isVisible() || box->isActiveWindow())
                    return;
                box->hide();
                box->show();
            });
        }
        return false;
    }

private:
    QPointer<QDialog> box_;
    QPointer<QWidget> owner_;
};

}  // namespace

QWidget* BoxOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    }
    return nullptr;
}

void ExecAbove(QDialog& box, QWidget* owner)
{
    const KeepAbove keeper(box, owner);
    // QDialog::exec() would end when the box is hidden to be shown anew.
    box.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec(QEventLoop::DialogExec);
}

}  // namespace quelmar
