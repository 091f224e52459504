#pragma once
// The game's three screens, addressed by index: CUtils::LoadScene, the scene buttons' screen data and
// engine::Scenes take these numbers.
namespace quiz {

inline constexpr int HOME_SCENE = 0;
inline constexpr int PLAY_SCENE = 1;
inline constexpr int REVIEW_SCENE = 2;

}  // namespace quiz
