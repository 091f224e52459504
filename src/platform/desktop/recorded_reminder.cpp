/*
 * Stands in for phone notifications by writing the one pending reminder to the preferences store,
 * where a later Send overwrites it and CancelAll deletes it.
 */
#include "platform/desktop/recorded_reminder.h"

#include <cmath>

#include "platform/log.h"
#include "platform/store.h"

namespace platform::desktop {

void RecordedReminder::RegisterChannel(const NotificationChannel&) {}

// This list has to match the keys that Send writes; a key added only there would outlive a cancel.
void RecordedReminder::CancelAll() {
    Store& store = PrefsStore();
    for (const char* key : {"reminder_title", "reminder_text", "reminder_due", "reminder_repeat"})
        store.DeleteKey(key);
    store.Save();
}

void RecordedReminder::Send(const Notification& n, const std::string&) {
    Store& store = PrefsStore();
    store.SetString("reminder_title", n.title);
    store.SetString("reminder_text", n.text);
    // As text: a 32-bit int would not hold the time for long.
    store.SetString("reminder_due", std::to_string(std::llround(n.fireAtUnixSeconds)));
    // Rounded to whole seconds, so 86399.6 is stored as 86400.
    store.SetInt("reminder_repeat", static_cast<int>(std::lround(n.repeatSeconds)));
    store.Save();
    LogInfo("reminder: recorded for " + std::to_string(std::llround(n.fireAtUnixSeconds)) +
            " (not shown on the desktop)");
}

}  // namespace platform::desktop
