/*
 * Writes the balance of `index` into the node's Text at start and again on each balance event,
 * reading it afresh since the event carries no value.
 */
#include "economy/currency_ballance.h"

#include "economy/currency_controller.h"
#include "engine/widgets.h"
#include "questions/utils.h"

namespace quiz {

void CurrencyBallance::Start() {
    Show();
    changed_ = CurrencyController::onBalanceChanged().Connect([this] { Show(); });
}

void CurrencyBallance::OnDestroy() {
    changed_.Disconnect();
}

void CurrencyBallance::Show() {
    if (auto* text = node().Get<engine::Text>())
        text->SetText(Utils::NumToString(CurrencyController::GetBalance(index)));
}

}  // namespace quiz
