/*
 * Buy either reports completion within the same call or, when purchases are switched off, only
 * logs and reports nothing back.
 */
#include "platform/desktop/test_store.h"

#include <string>

#include "platform/log.h"

namespace platform::desktop {

void TestStore::Buy(std::string_view productId) {
    if (!enabled_) {
        LogInfo("store: purchases are not available on this platform");
        return;
    }
    LogInfo("store: test purchase of " + std::string(productId) + ", no money taken");
    Completed(std::string(productId));
}

}  // namespace platform::desktop
