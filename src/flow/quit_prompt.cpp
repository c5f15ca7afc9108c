// Back on the main menu asks whether to quit.
#include "flow/all_states.h"
#include "platform/engine/world.h"
#include "ui/kavrin_dialog.h"
#include "util/shared_random.h"

namespace slopes {

// The dialog is owned here. It is null if back was never pressed, which delete accepts.
PreGameState::~PreGameState() { delete quitDialog_; }

void PreGameState::onBack() {
    static const char* const kMessages[] = {"Back to work?", "Giving up?", "Are you leaving?"};
    // Made on the first back and reused, so onQuitConfirmed is subscribed only once.
    if (!quitDialog_) {
        quitDialog_ = new KavrinDialog("UI-Icon-Check", "UI-Icon-Cross");
        quitDialog_->positiveEvent.add(this, &PreGameState::onQuitConfirmed);
    }
    // The bound goes with kMessages, whose valid indexes are 0 to 2.
    quitDialog_->show("EXIT GAME", kMessages[sharedRange(0, 3)]);
}

void PreGameState::onQuitConfirmed() { engine::world().requestQuit(); }

}  // namespace slopes
