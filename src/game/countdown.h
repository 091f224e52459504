#pragma once
// The countdown of a question: its number and ring, the time-out that leads to the continue offer, and
// the time the app spends in the background taken off it. A part of the play screen's controller.
#include <string>
#include <vector>

#include "engine/task.h"
#include "engine/widgets.h"
#include "game/tenths.h"

namespace quiz {

class GameController;

class Countdown {
  public:
    explicit Countdown(GameController& game) : game_(game) {}
    Countdown(const Countdown&) = delete;
    Countdown& operator=(const Countdown&) = delete;

    // --- widgets (set by the screen's builder) ---
    engine::Text* timerText = nullptr;
    engine::Image* timerProgress = nullptr;

    // --- state ---
    Tenths remainTime;
    // Halted: from the set-up of a question until its countdown starts.
    bool isPaused = true;
    // Device time, in whole seconds, at which the app last went to the background.
    double beginOutTime = 0;
    engine::TaskHandle timerTask;

    // A question's whole time: the screen data's, twice that with the relaxed timer.
    int FullSeconds() const;
    // Back to the full time, halted, before a question starts.
    void Reset();
    // Starts the countdown at the full time (after the reveal, and after a continue).
    void Start();
    void Stop();
    bool running() const { return timerTask.running(); }
    // Ticks every 0.1 s until an answer is chosen or the time runs out.
    engine::Task StartTimer();
    // Clamps the time left and redraws the number and the ring.
    void UpdateTimeProgress();
    void OnAppPause(bool pause);

    void MissingWidgets(std::vector<std::string>& missing) const;

  private:
    GameController& game_;
    int fullSeconds_ = 0;
};

}  // namespace quiz
