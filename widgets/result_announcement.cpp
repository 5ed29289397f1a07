#include "widgets/result_announcement.h"

#include "widgets/accessibility.h"
#include "widgets/qt_text.h"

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

void AnnounceResults(QWidget* window, std::u16string_view text)
{
    WarningLabel* announcement = Announcement(window);
    announcement->setAccessibleName(ToQString(text));
    // A notification is spoken when it shows: the same results again are
    // announced again.
    announcement->hide();
    announcement->show();
}

}  // namespace quelmar
