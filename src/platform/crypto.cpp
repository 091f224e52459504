/*
 * Lends out the registry's crypto primitives; the registry keeps ownership.
 */
#include "platform/crypto.h"

#include "platform/registry.h"

namespace platform {

Crypto* Cryptography() {
    return Services().crypto.get();
}

}  // namespace platform
