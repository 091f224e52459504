// The weekly reminder: pending only while the player is away, guarded against repeated focus events.
#include "services/notification_controller.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/desktop/recorded_reminder.h"
#include "platform/notifications.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/store.h"

namespace {

// A phone's notification shade: what is pending, and when each would show.
struct FakeNotifications final : platform::Notifications {
    std::vector<platform::Notification> pending;
    std::vector<std::string> channels;
    // Repeated registrations of one id are kept, so the list's size tells how often the controller
    // registered its channel.
    void RegisterChannel(const platform::NotificationChannel& c) override { channels.push_back(c.id); }
    void CancelAll() override { pending.clear(); }
    void Send(const platform::Notification& n, const std::string&) override { pending.push_back(n); }
    // How often it has shown by `now`.
    static int ShownBy(const platform::Notification& n, double now) {
        // The first showing is at fireAtUnixSeconds itself, then one more per full repeat period.
        // Due after 7 days and repeating every 7, at 21.5 days it gives 1 + int(14.5 / 7) = 3.
        // repeatSeconds must not be zero.
        return now < n.fireAtUnixSeconds
                   ? 0
                   : 1 + static_cast<int>((now - n.fireAtUnixSeconds) / n.repeatSeconds);
    }
};

class ReminderTest : public ::testing::Test {
  protected:
    // The services have to be in place before Start, which already registers a channel with the
    // shade. The members declared below are built by then, since the constructor body runs last.
    ReminderTest() {
        platform::ResetServices();
        auto& s = platform::Services();
        s.clock = clock;
        // The seed is fixed so that runs repeat, but the test accepts either of the two texts and
        // does not depend on which one is drawn.
        s.random = std::make_shared<platform::Random>(7);
        s.notifications = shade;
        s.store = store;
        controller.Start();
    }
    ~ReminderTest() override { platform::ResetServices(); }
    static constexpr double kDay = 86400;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(1.8e9, 0);
    std::shared_ptr<FakeNotifications> shade = std::make_shared<FakeNotifications>();
    std::shared_ptr<platform::MemoryStore> store = std::make_shared<platform::MemoryStore>();
    quiz::NotificationController controller;
};

TEST_F(ReminderTest, AwayForAWeekShowsTheReminderWeeklyAndComingBackWithdrawsIt) {
    EXPECT_TRUE(controller.ingame);
    EXPECT_EQ(shade->channels, std::vector<std::string>{"channel_id"});
    controller.OnAppPause(true);
    ASSERT_EQ(shade->pending.size(), 1u);
    const auto n = shade->pending[0];
    EXPECT_EQ(n.title, "We miss you");
    EXPECT_TRUE(n.text == "Useful questions are waiting for you" ||
                n.text == "Let's play & gain more knowledge NOW");
    double away = clock->NowUnixSeconds();
    // Just short of a week nothing shows; the next check sits exactly on the due second, which
    // counts as shown.
    EXPECT_EQ(FakeNotifications::ShownBy(n, away + 6.9 * kDay), 0);
    EXPECT_EQ(FakeNotifications::ShownBy(n, away + 7 * kDay), 1);
    EXPECT_EQ(FakeNotifications::ShownBy(n, away + 21.5 * kDay), 3);

    // A second background event sends nothing more; the return cancels, a second return nothing more.
    controller.OnAppPause(true);
    EXPECT_EQ(shade->pending.size(), 1u);
    controller.OnAppPause(false);
    EXPECT_TRUE(shade->pending.empty());
    // Coming back registers the channel a second time, so this count shows whether a return was
    // acted on. It stays at 2 after the repeated return below.
    EXPECT_EQ(shade->channels.size(), 2u);
    controller.OnAppPause(false);
    EXPECT_EQ(shade->channels.size(), 2u);

    // Quitting from the front schedules as going to the background does.
    controller.OnAppQuit();
    // The list was emptied by the return, so the one entry comes from quitting.
    EXPECT_EQ(shade->pending.size(), 1u);
}

TEST_F(ReminderTest, TheDesktopOnlyRecordsThePendingReminderInTheProfile) {
    // Replaced after Start has run: the controller has to use the service registered at the time
    // of the event, not one remembered from the start.
    platform::Services().notifications = std::make_shared<platform::desktop::RecordedReminder>();
    controller.OnAppPause(true);
    EXPECT_EQ(store->GetString("reminder_title", ""), "We miss you");
    // The due time is stored as text in whole seconds: 1800000000 + 604800 gives "1800604800".
    EXPECT_EQ(store->GetString("reminder_due", ""), std::to_string(1800000000 + 7 * 86400));
    EXPECT_EQ(store->GetInt("reminder_repeat", 0), 7 * 86400);
    controller.OnAppPause(false);
    // Coming back removes the key itself; an empty value left behind would fail here.
    EXPECT_FALSE(store->HasKey("reminder_due"));
}

}  // namespace
