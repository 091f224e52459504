/*
 * Handlers for buttons that load another scene or open a web page. Each click runs the base
 * MyButton handling first, then either passes a scene index and fader flag to CUtils::LoadScene or
 * builds an address from a platform setting and hands it to platform::OpenUrl. An empty address
 * ends the click with a log line. The key-driven classes poll one shared key check from Update.
 */
#include "shell/scene_buttons.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "records/protected_prefs.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"

namespace quiz {
namespace {
// While a dialog shows, the key is ignored; with no DialogController at all, it counts.
bool KeyWentDown(bool useKeyCode, const std::string& keyCode) {
    if (!useKeyCode || keyCode.empty() || !engine::Engine::Exists()) return false;
    if (!engine::Engine::Get().input().KeyDown(keyCode)) return false;
    return DialogController::instance == nullptr || !DialogController::instance->IsDialogShowing();
}

}  // namespace

void ButtonPlay::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::LoadScene(gotoIndex, useScreenFader);
}

void ButtonGotoScene::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::LoadScene(sceneIndex, useScreenFader);
}

void ButtonGotoScene::Update(float /*dt*/) {
    if (KeyWentDown(useKeyCode, keyCode)) OnButtonClick();
}

void GotoScene::Go() {
    CUtils::LoadScene(sceneIndex, useScreenFader);
}

void GotoScene::Update(float /*dt*/) {
    if (KeyWentDown(useKeyCode, keyCode)) Go();
}

std::string ButtonMoreGames::Address() {
    return platform::Setting("links.moreGamesUrl", "QUIZLADDER_MORE_GAMES_URL", "");
}

void ButtonMoreGames::OnButtonClick() {
    MyButton::OnButtonClick();
    std::string address = Address();
    if (address.empty()) {
        platform::LogInfo("more games: no address set");
        return;
    }
    platform::OpenUrl(address);
}

std::string ButtonFacebookPage::PageAddress(std::string_view pageId) {
    std::string base = platform::Setting("links.socialPageUrl", "QUIZLADDER_SOCIAL_PAGE_URL", "");
    // Without an id the result is empty, so the bare base address is not opened.
    if (base.empty() || pageId.empty()) return {};
    return base + platform::PercentEncode(pageId);
}

void ButtonFacebookPage::OnButtonClick() {
    MyButton::OnButtonClick();
    std::string address = PageAddress(facebookPageID);
    if (address.empty()) {
        platform::LogInfo("social page: no address set");
        return;
    }
    // The flag is written only when OpenUrl reports success.
    if (platform::OpenUrl(address)) CProtectedPrefs::SetBool("like_page_" + facebookPageID, true);
}

}  // namespace quiz
