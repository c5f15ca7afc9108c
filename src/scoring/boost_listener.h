// The base of components that react to boosts being used: onBoostActivate is subscribed to
// Boost::boostActivated at creation and removed when the component goes.
#pragma once

#include "persistence/stored_enums.h"
#include "platform/engine/object.h"

namespace ui {
class Label;
}

namespace slopes {

class Boost;

class BoostListener : public engine::Component {
public:
    void awake() override;
    void onDestroy() override;
    ~BoostListener() override;
    virtual void onBoostActivate(BoostId id) = 0;

private:
    void dispatch(BoostId id) { onBoostActivate(id); }
};

// A label showing prefix + a boost's stock, kept up to date with its stock changes.
class BoostLabel : public engine::Component {
public:
    Boost* boost = nullptr;
    ui::Label* countLabel = nullptr;
    std::string prefix;

    // Once boost and label are set: shows the stock and follows its changes.
    void setUp();
    void refresh();
    void onDestroy() override;
    ~BoostLabel() override;
};

}  // namespace slopes
