#pragma once
// The roster of nine experts, their skills and how strong each skill is at each expert level, the
// prices of unlocking and upgrading, and the stored levels. The roster is built once per run and then
// only read; the levels live in the store (records/expert_levels.h, which a player level-up also uses
// to unlock experts for free).
#include <array>
#include <string>
#include <vector>

#include "records/expert_levels.h"

namespace quiz {

// The kind of a skill; the value also picks the skill's icon.
enum class ExpertSkill {
    Geography = 0,
    History = 1,
    Language = 2,
    LifeStyle = 3,
    Art_Literature = 4,
    Media_Cinema = 5,
    Science = 6,
    Sport = 7,
};
inline constexpr int kExpertSkillCount = 8;

struct Skill {
    ExpertSkill skillType = ExpertSkill::Geography;
    // The strength, 0 to 5, at expert levels 1 to 5 (entry L − 1 for level L).
    std::array<int, 5> skillLevel{};
    // The number of star places the skill shows.
    int maxLevel = 0;

    Skill() = default;
    Skill(ExpertSkill type, std::array<int, 5> levels, int max)
        : skillType(type), skillLevel(levels), maxLevel(max) {}
};

struct ExpertInfo {
    int index = -1;  // position in the roster, 0 to 8; -1 for none
    std::string name;
    std::vector<Skill> skills;  // in the order screens list them
};

class ExpertManager {
  public:
    static constexpr int EXPERT_COUNT = ExpertLevels::EXPERT_COUNT;
    static constexpr int MAX_LEVEL = 5;
    static constexpr const auto& DefaultExpertLevels = ExpertLevels::DefaultExpertLevels;
    static constexpr const auto& ExpertUnlockAtUserLevels = ExpertLevels::ExpertUnlockAtUserLevels;
    // Row i's first entry is the ruby price of unlocking expert i.
    static constexpr std::array<std::array<int, 1>, EXPERT_COUNT> ExpertPrices = {
        {{0}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {12}}};
    // The price of going from level L to L + 1 is entry L − 1.
    static constexpr std::array<int, MAX_LEVEL - 1> UpgradeExpertPrices = {2, 2, 2, 3};

    // The roster in index order, built on first use.
    static const std::vector<ExpertInfo>& GetExperts();
    // The expert at `idx`; an empty one (index -1, no skills) outside the roster, logged.
    static const ExpertInfo& GetExpert(int idx);
    static ExpertInfo SpawnExpert(std::string name, int expertIndex, std::vector<Skill> skills);

    // 0 = locked, 1 to 5 = unlocked at that level; the default when nothing is stored.
    static int GetExpertLevel(int index);
    static void SetExpertLevel(int index, int level);
    // The sum of the skill strengths at the expert's level; 0 while locked.
    static int GetTotalStar(int expertIndex);
    // The skills an expert at `level` shows as icons: those with a strength of at least 1 (a locked
    // expert shows those of level 1).
    static std::vector<Skill> ShownSkills(const ExpertInfo& expert, int level);
};

}  // namespace quiz
