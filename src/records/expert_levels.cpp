/*
 * Keeps each expert's level under its own key in the preferences store, with DefaultExpertLevels
 * answering until one is stored.
 */
#include "records/expert_levels.h"

#include "platform/store.h"

namespace quiz {

std::string ExpertLevels::Key(int index) {
    return "expert_" + std::to_string(index) + "_level";
}

int ExpertLevels::Get(int index) {
    if (index < 0 || index >= EXPERT_COUNT) return 0;
    return platform::PrefsStore().GetInt(Key(index), DefaultExpertLevels[static_cast<std::size_t>(index)]);
}

void ExpertLevels::Set(int index, int level) {
    platform::PrefsStore().SetInt(Key(index), level);
}

void ExpertLevels::UnlockForUserLevel(int userLevel) {
    for (int i = 0; i < EXPERT_COUNT; ++i) {
        // Testing for 0 protects raised levels: at player level 4, experts 0 to 2 qualify, but one
        // at level 3 stays there.
        if (userLevel >= ExpertUnlockAtUserLevels[static_cast<std::size_t>(i)] && Get(i) == 0) Set(i, 1);
    }
}

}  // namespace quiz
