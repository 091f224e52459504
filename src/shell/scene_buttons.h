#pragma once
// Small buttons of the framework that change screens or leave the app for a web page. Each is a MyButton,
// so every click first plays Button2 at half volume.
#include <string>

#include "engine/behaviour.h"
#include "ui/my_button.h"
#include "ui/scene_index.h"

namespace quiz {

// Loads screen `gotoIndex` (the play screen unless set).
class ButtonPlay : public MyButton {
  public:
    int gotoIndex = PLAY_SCENE;
    bool useScreenFader = false;
    void OnButtonClick() override;
};

// Loads screen `sceneIndex`; with `useKeyCode`, the key `keyCode` acts as a click while no dialog shows.
class ButtonGotoScene : public MyButton {
  public:
    int sceneIndex = HOME_SCENE;
    bool useScreenFader = false;
    bool useKeyCode = false;
    std::string keyCode;
    void OnButtonClick() override;
    void Update(float dt) override;
};

// The same without a button and its click sound: only the key loads the screen.
class GotoScene : public engine::Behaviour {
  public:
    int sceneIndex = HOME_SCENE;
    bool useScreenFader = false;
    bool useKeyCode = false;
    std::string keyCode;
    void Go();
    void Update(float dt) override;
};

// Opens the store page of the maker's other apps: the setting "links.moreGamesUrl"
// (QUIZLADDER_MORE_GAMES_URL), none by default, when the button only logs that it has nowhere to go.
class ButtonMoreGames : public MyButton {
  public:
    static std::string Address();
    void OnButtonClick() override;
};

// Opens the social page `facebookPageID`: the page link is the setting "links.socialPageUrl"
// (QUIZLADDER_SOCIAL_PAGE_URL, none by default) followed by the page id, percent-encoded. Once opened, the
// protected flag "like_page_" + id is stored.
class ButtonFacebookPage : public MyButton {
  public:
    std::string facebookPageID;
    static std::string PageAddress(std::string_view pageId);
    void OnButtonClick() override;
};

}  // namespace quiz
