#pragma once
// The home screen: it sets the language, asks for one on the very first start, runs the question bank's
// upkeep, opens the stake dialog and the other dialogs, goes to the review screen, and quits on a second
// back press within two seconds.
#include <functional>

#include "shell/base_controller.h"
#include "ui/dialog.h"

namespace quiz {

class HomeController : public BaseController {
  public:
    static HomeController* instance;
    // Milliseconds of device time of the last back press that showed the quit hint; 0 at creation.
    double lastTime = 0;
    // Runs once when the screen starts: the one-time repair of the Portuguese review list, which lives
    // with the review store.
    std::function<void()> questionBankUpkeep;
    // Turns the shop dialog's pager to a page before it opens; the shop knows its own pager.
    std::function<void(Dialog& shop, int page)> turnShopPage;

    HomeController();
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    ~HomeController() override;

    void OnPlayClick();
    void ShowBetDialog();
    void ShowSettings();
    void ShowExpertDialog();
    void ShowStatisticDialog();
    void ShowLeaderboard();
    void OnShopClick(int index);
    void OnReviewClick();

  private:
    void OnBackKey();
};

}  // namespace quiz
