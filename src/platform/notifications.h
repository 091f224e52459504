#pragma once
// Local notifications: channels, a scheduled notification that repeats, cancelling all of them. With no
// service installed nothing is scheduled.
#include <memory>
#include <string>

namespace platform {

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;
};

struct Notification {
    std::string title, text, smallIcon, largeIcon;
    // When it is first shown (Unix seconds) and how often after that.
    double fireAtUnixSeconds = 0;
    double repeatSeconds = 0;
    bool showTimestamp = true;
};

class Notifications {
  public:
    virtual ~Notifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Every notification of the app, pending or shown.
    virtual void CancelAll() = 0;
    virtual void Send(const Notification& notification, const std::string& channelId) = 0;
};

// The installed service, or none.
Notifications* NotificationService();

}  // namespace platform
