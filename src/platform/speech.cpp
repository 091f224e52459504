/*
 * Supplies a fixed, nonzero handle for the app's single window.
 */
#include "platform/speech.h"

namespace platform {

Activity CurrentActivity() {
    return 1;
}

}  // namespace platform
