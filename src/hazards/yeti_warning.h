// The yeti's warning: it comes from behind, where the player cannot look. When a yeti
// piece is laid, a roar sounds and a mark pulses at the top edge of the screen, above the
// readouts' row, until the yeti is in view (or gone).
#pragma once

#include "platform/engine/object.h"

namespace ui {
class Widget;
}

namespace slopes {

class YetiWarning : public engine::Component {
public:
    // Builds its own overlay root over the run's readouts.
    static YetiWarning* create(engine::World& world);

    ui::Widget* mark = nullptr;
    bool showing() const { return showing_; }

    void awake() override;
    void onDestroy() override;
    ~YetiWarning() override;
    void update() override;

private:
    void onYetiLaid();
    void hide();
    bool showing_ = false;
    float shownFor_ = 0;
    int frames_ = 0;
};

}  // namespace slopes
