#include "platform/registry.h"

#include "platform/clock.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/settings.h"

namespace platform {

Registry& Services() {
    static Registry registry;
    return registry;
}

void ResetServices() { Services() = Registry{}; }

}  // namespace platform
