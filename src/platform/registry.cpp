#include "platform/registry.h"

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/environment.h"
#include "platform/http.h"
#include "platform/leaderboard.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/purchases.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/speech.h"
#include "platform/store.h"

namespace platform {

Registry& Services() {
    static Registry registry;
    return registry;
}

Audio* AudioDevice() {
    return Services().audio.get();
}

void ResetServices() {
    // The store goes first: what waits for the disk is written while the log, the settings and the
    // cipher it needs are still there.
    Services().store.reset();
    Services() = Registry{};
}

}  // namespace platform
