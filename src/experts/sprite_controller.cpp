/*
 * Turns an expert index or a skill kind into a sprite name, with built-in names to fall back on. A
 * controller starts out with the default lists; Load fetches the resource text and Parse replaces
 * each list for which the JSON gives a complete one. Awake publishes the controller through the
 * shared pointer but does not call Load. The static lookups read through that pointer, or build
 * the defaults while no controller is registered.
 */
#include "experts/sprite_controller.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace quiz {

SpriteController* SpriteController::instance = nullptr;

namespace {

// The range is checked on the signed index, because a cast of -1 to size_t would give a huge
// position.
std::string At(const std::vector<std::string>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

// All or nothing: names gather in a local list and reach `out` only when every entry has passed,
// so one empty name leaves `out` as it was. An absent key returns without an error line.
void ReadList(const nlohmann::json& doc, const char* key, std::size_t size, std::vector<std::string>& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    std::vector<std::string> names;
    bool good = it->is_array() && it->size() == size;
    // `good` also guards the indexing: a value of the wrong type or length is never read by
    // position.
    for (std::size_t i = 0; good && i < size; ++i) {
        good = (*it)[i].is_string() && !(*it)[i].get<std::string>().empty();
        if (good) names.push_back((*it)[i].get<std::string>());
    }
    if (good) {
        out = std::move(names);
    } else {
        platform::LogError(std::string(SpriteController::kResource) + ": " + key + " needs " +
                           std::to_string(size) + " sprite names; using the default");
    }
}

}  // namespace

std::vector<std::string> SpriteController::DefaultExpertSprites() {
    std::vector<std::string> names;
    for (int i = 0; i < ExpertManager::EXPERT_COUNT; ++i) names.push_back("expert_" + std::to_string(i));
    return names;
}

std::vector<std::string> SpriteController::DefaultSkillSprites() {
    return {"skill_geography",      "skill_history",      "skill_language", "skill_lifestyle",
            "skill_art_literature", "skill_media_cinema", "skill_science",  "skill_sport"};
}

void SpriteController::Parse(std::string_view json) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next check catches it too.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        platform::LogError(std::string(kResource) + ": not a JSON object; using the defaults");
        return;
    }
    ReadList(doc, "expertSprites", ExpertManager::EXPERT_COUNT, expertSprites);
    ReadList(doc, "skillSprites", kExpertSkillCount, skillSprites);
}

void SpriteController::Load() {
    if (auto text = platform::ReadResource(kResource)) {
        Parse(*text);
    } else {
        platform::LogError(std::string(kResource) + ": missing; using the defaults");
    }
}

std::string SpriteController::ExpertSprite(int index) {
    return instance != nullptr ? At(instance->expertSprites, index) : At(DefaultExpertSprites(), index);
}

std::string SpriteController::SkillSprite(ExpertSkill skill) {
    int kind = static_cast<int>(skill);
    return instance != nullptr ? At(instance->skillSprites, kind) : At(DefaultSkillSprites(), kind);
}

void SpriteController::Awake() {
    instance = this;
}

SpriteController::~SpriteController() {
    // If another controller has awakened since, the pointer is its own and must stay.
    if (instance == this) instance = nullptr;
}

}  // namespace quiz
