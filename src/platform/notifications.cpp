/*
 * Fetches the notification service from the registry; callers must handle null.
 */
#include "platform/notifications.h"

#include "platform/registry.h"

namespace platform {

Notifications* NotificationService() {
    return Services().notifications.get();
}

}  // namespace platform
