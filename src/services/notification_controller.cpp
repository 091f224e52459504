/*
 * Switches between playing and away, cancelling the reminder on the way in and sending one on the
 * way out; the ingame flag lets each switch act once.
 */
#include "services/notification_controller.h"

#include <array>
#include <string>

#include "platform/clock.h"
#include "platform/notifications.h"
#include "ui/c_utils.h"

namespace quiz {
namespace {
constexpr const char* kChannel = "channel_id";
constexpr double kWeek = 7.0 * 24 * 3600;
}  // namespace

void NotificationController::InGame() {
    // Start and a later resume can both call this; the second call finds the flag set and leaves.
    if (ingame) return;
    ingame = true;
    platform::Notifications* service = platform::NotificationService();
    if (service == nullptr) return;
    service->RegisterChannel({kChannel, "Default Channel", "Generic notifications", 3});
    service->CancelAll();
}

void NotificationController::OutGame() {
    // A pause followed by a quit must queue one reminder, not two, so the second call stops here.
    if (!ingame) return;
    ingame = false;
    platform::Notifications* service = platform::NotificationService();
    if (service == nullptr) return;
    static constexpr std::array<const char*, 2> kTexts = {"Useful questions are waiting for you",
                                                          "Let's play & gain more knowledge NOW"};
    platform::Notification n;
    n.title = "We miss you";
    n.text = CUtils::GetRandom(kTexts);
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireAtUnixSeconds = platform::DeviceClock().NowUnixSeconds() + kWeek;
    n.repeatSeconds = kWeek;
    n.showTimestamp = true;
    service->Send(n, kChannel);
}

}  // namespace quiz
