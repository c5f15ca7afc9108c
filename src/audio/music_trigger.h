// A music source bound to a mixer snapshot. The triggers are authored in the resource
// "MusicTriggers" (a list of triggers, each naming the state ids it plays in); the flow
// tells them about every state change through onStateChanged.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class AudioSource;
class Timer;

class MusicTrigger : public engine::Component {
public:
    static constexpr float FromMenuToInGame = 1.0f;

    std::string snapshot;
    AudioSource* source = nullptr;
    bool stopSourceAutomatically = false;
    bool playFromBeginning = false;
    bool autoPlay = true;
    std::string m_key;
    // State ids (leaf or top tier) in which this trigger's music plays.
    std::vector<int> playInStates;

    static inline std::string currentSnapshot;
    static inline engine::Event<> currenSnapshotChanged;

    // Creates every trigger of the "MusicTriggers" resource under parent.
    static void Initialize(engine::Transform& parent);
    // Called by the flow after every state change.
    static void onStateChanged(int leafStateId, int topTierStateId);

    void playMusic();
    void checkMuteStatus();

    void awake() override;
    void onDestroy() override;
    ~MusicTrigger() override;

private:
    void onSnapshotChanged();
    void dispatchSnapshotChange();
    Timer* pending_ = nullptr;
    bool startWhenUnmuted_ = false;
};

}  // namespace slopes
