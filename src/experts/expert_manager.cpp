/*
 * Holds the fixed roster of experts and answers questions that combine it with their stored
 * levels. The roster is filled at the first request and only read afterwards, while levels are
 * read from and written to ExpertLevels on each call. Strength tables are indexed by level minus
 * one, so the methods that read them first bring the level into range.
 */
#include "experts/expert_manager.h"

#include <algorithm>

#include "platform/log.h"

namespace quiz {
namespace {

using S = ExpertSkill;

// Starts empty; GetExperts fills it and takes a list that is not empty as already built.
std::vector<ExpertInfo>& Roster() {
    static std::vector<ExpertInfo> experts;
    return experts;
}

}  // namespace

const std::vector<ExpertInfo>& ExpertManager::GetExperts() {
    std::vector<ExpertInfo>& experts = Roster();
    if (!experts.empty()) return experts;
    // The order of these calls matters: GetExpert looks experts up by position, so the index given
    // to SpawnExpert must equal the place in the list. In each table the strengths never fall from
    // one level to the next, and the entry for level 5 equals the skill's maximum. A first entry
    // of 0 hides the skill's icon at level 1.
    experts.push_back(
        SpawnExpert("Tamsin Vale", 0,
                    {Skill(S::Science, {1, 2, 3, 4, 5}, 5), Skill(S::Art_Literature, {1, 1, 2, 3, 4}, 4),
                     Skill(S::Language, {0, 1, 1, 1, 2}, 2)}));
    experts.push_back(
        SpawnExpert("Oskar Prendel", 1,
                    {Skill(S::Art_Literature, {2, 3, 4, 4, 5}, 5), Skill(S::Language, {1, 2, 2, 3, 4}, 4),
                     Skill(S::Media_Cinema, {0, 0, 1, 2, 3}, 3)}));
    experts.push_back(
        SpawnExpert("Jorund Maddox", 2,
                    {Skill(S::Geography, {2, 3, 3, 4, 5}, 5), Skill(S::LifeStyle, {1, 1, 2, 3, 3}, 3),
                     Skill(S::History, {0, 1, 1, 2, 3}, 3), Skill(S::Sport, {0, 0, 1, 1, 2}, 2)}));
    experts.push_back(
        SpawnExpert("Ilse Marrow", 3,
                    {Skill(S::Art_Literature, {2, 3, 4, 5, 5}, 5), Skill(S::Media_Cinema, {1, 1, 2, 3, 4}, 4),
                     Skill(S::LifeStyle, {0, 1, 1, 2, 2}, 2), Skill(S::Sport, {0, 0, 1, 1, 2}, 2)}));
    experts.push_back(
        SpawnExpert("Yara Hollis", 4,
                    {Skill(S::Language, {2, 3, 3, 4, 5}, 5), Skill(S::History, {1, 1, 2, 3, 4}, 4),
                     Skill(S::LifeStyle, {0, 1, 2, 2, 3}, 3), Skill(S::Art_Literature, {0, 0, 1, 2, 2}, 2)}));
    experts.push_back(
        SpawnExpert("Cedric Omberly", 5,
                    {Skill(S::Geography, {2, 3, 4, 4, 5}, 5), Skill(S::Language, {1, 2, 3, 4, 4}, 4),
                     Skill(S::Science, {1, 2, 2, 3, 3}, 3), Skill(S::Sport, {0, 0, 1, 2, 3}, 3)}));
    experts.push_back(
        SpawnExpert("Nell Quarrington", 6,
                    {Skill(S::Art_Literature, {2, 3, 4, 5, 5}, 5), Skill(S::Geography, {1, 2, 2, 3, 4}, 4),
                     Skill(S::History, {1, 1, 2, 2, 3}, 3), Skill(S::LifeStyle, {0, 1, 1, 2, 2}, 2)}));
    experts.push_back(
        SpawnExpert("Teodor Blaise", 7,
                    {Skill(S::Science, {2, 3, 4, 4, 5}, 5), Skill(S::Language, {1, 2, 3, 4, 4}, 4),
                     Skill(S::Sport, {1, 2, 2, 3, 3}, 3), Skill(S::Geography, {0, 0, 1, 2, 3}, 3)}));
    experts.push_back(
        SpawnExpert("Rufus Penhallow", 8,
                    {Skill(S::Art_Literature, {2, 3, 4, 5, 5}, 5), Skill(S::Language, {2, 2, 3, 3, 4}, 4),
                     Skill(S::Media_Cinema, {1, 1, 2, 3, 4}, 4), Skill(S::LifeStyle, {0, 1, 2, 2, 3}, 3)}));
    return experts;
}

const ExpertInfo& ExpertManager::GetExpert(int idx) {
    const std::vector<ExpertInfo>& experts = GetExperts();
    if (idx >= 0 && idx < static_cast<int>(experts.size())) return experts[static_cast<std::size_t>(idx)];
    platform::LogError("experts: no expert " + std::to_string(idx));
    // A static object, because the method returns a reference that must outlive the call.
    static const ExpertInfo none;
    return none;
}

ExpertInfo ExpertManager::SpawnExpert(std::string name, int expertIndex, std::vector<Skill> skills) {
    return ExpertInfo{expertIndex, std::move(name), std::move(skills)};
}

// Nothing is cached here, so a level changed elsewhere in the store shows at the next call.
int ExpertManager::GetExpertLevel(int index) {
    return ExpertLevels::Get(index);
}

void ExpertManager::SetExpertLevel(int index, int level) {
    ExpertLevels::Set(index, level);
}

int ExpertManager::GetTotalStar(int expertIndex) {
    int level = GetExpertLevel(expertIndex);
    // Returning early for a locked expert also keeps the index below from becoming negative.
    if (level < 1) return 0;
    // A stored level above the highest counts as the highest.
    auto entry = static_cast<std::size_t>(std::min(level, MAX_LEVEL) - 1);
    int stars = 0;
    // Expert 0 at level 3 has strengths 3, 2 and 1, so the sum is 6; a stored level of 7 counts as
    // 5 and gives 5 + 4 + 2 = 11.
    for (const Skill& skill : GetExpert(expertIndex).skills) stars += skill.skillLevel[entry];
    return stars;
}

std::vector<Skill> ExpertManager::ShownSkills(const ExpertInfo& expert, int level) {
    // Levels outside 1 to 5 take the nearest entry. Expert 2 at level 2 has strengths 3, 1, 1 and
    // 0, so three of the four skills are returned, as copies in roster order.
    auto entry = static_cast<std::size_t>(std::clamp(level - 1, 0, MAX_LEVEL - 1));
    std::vector<Skill> shown;
    for (const Skill& skill : expert.skills) {
        if (skill.skillLevel[entry] > 0) shown.push_back(skill);
    }
    return shown;
}

}  // namespace quiz
