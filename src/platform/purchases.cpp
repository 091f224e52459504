/*
 * Fetches the purchase service from the registry; callers must handle null.
 */
#include "platform/purchases.h"

#include "platform/registry.h"

namespace platform {

Purchases* PurchaseService() {
    return Services().purchases.get();
}

}  // namespace platform
