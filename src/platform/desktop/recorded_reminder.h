#pragma once
// The desktop does not wake the player: the pending reminder is only recorded in the profile (the keys
// "reminder_title", "reminder_text", "reminder_due" in Unix seconds, "reminder_repeat" in seconds), so
// that anyone can see what a phone would show and when. Cancelling removes them.
#include "platform/notifications.h"

namespace platform::desktop {

class RecordedReminder final : public Notifications {
  public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAll() override;
    void Send(const Notification& notification, const std::string& channelId) override;
};

}  // namespace platform::desktop
