#include "widgets/result_announcement.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "widgets/accessibility.h"

namespace quelmar {

namespace {

constexpr char kAnnouncementName[] = "ResultAnnouncement";

// Made with the first announcement: a notification without size, so that it
// is never seen and never takes a click, and without focus.
WarningLabel* Announcement(QWidget* window)
{
    auto* announcement = window->findChild<WarningLabel*>(QLatin1String(kAnnouncementName), Qt::FindDirectChildrenOnly);
    if (!announcement) {
        announcement = new WarningLabel(window);
        announcement->setObjectName(QLatin1String(kAnnouncementName));
        announcement->setGeometry(0, 0, 0, 0);
        announcement->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcement->hide();
    }
    return announcement;
}

}  // namespace

void AnnounceResults(QWidget* window, std::initializer_list<std::pair<const QLineEdit*, const QLabel*>> results)
{
    QStringList spoken;
    for (const auto& [field, unit] : results)
        spoken << QStringLiteral("%1 %2 %3").arg(field->accessibleName(), field->text(), unit->text());
    WarningLabel* announcement = Announcement(window);
    announcement->setAccessibleName(spoken.join(QStringLiteral(", ")));
    // A notification is spoken when it shows: the same results again are
    // announced again.
    announcement->hide();
    announcement->show();
}

}  // namespace quelmar
