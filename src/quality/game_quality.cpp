/*
 * Two stored booleans drive the graphics: each is loaded on first use and kept, and a setter saves
 * the new value before announcing it. Low quality reaches the engine as a listener of the event,
 * so until initLevel() has subscribed it, a change is saved and announced but no engine level is
 * applied. The shadow switch calls its render hook directly.
 */
#include "quality/game_quality.h"

#include "persistence/data_serializer.h"
#include "persistence/value_containers.h"

namespace slopes {


BoolContainer& GameQuality::qualityContainer() {
    if (!quality_) quality_ = DataContainer::create<BoolContainer>("quality");
    return *quality_;
}

BoolContainer& GameQuality::shadowContainer() {
    if (!shadows_) {
        // The default is true, so a missing record is built by hand; nothing is stored until
        // setUseShadows() saves it.
        std::unique_ptr<BoolContainer> stored = DataSerializer::load<BoolContainer>("shadows");
        if (stored) {
            shadows_ = std::move(stored);
        } else {
            shadows_ = std::make_unique<BoolContainer>();
            shadows_->path = "shadows";
            shadows_->data = true;
        }
    }
    return *shadows_;
}

bool GameQuality::isUsingLowQuality() { return qualityContainer().data; }

void GameQuality::setUsingLowQuality(bool low) {
    BoolContainer& c = qualityContainer();
    c.data = low;
    c.save();
    gameQualityChanged.invoke(isUsingLowQuality());
}

bool GameQuality::useShadows() { return shadowContainer().data; }

void GameQuality::setUseShadows(bool on) {
    BoolContainer& c = shadowContainer();
    c.data = on;
    c.save();
    const bool value = useShadows();
    if (applyShadows) applyShadows(value);
    shadowsChanged.invoke(value);
}

// Low gives level 1 and high gives level 2, both at 60 frames a second.
void GameQuality::onQualityChanged(bool low) {
    engineLevel_ = low ? QUALITY_SHARED_LOW : QUALITY_MOBILE_HIGH;
    targetFrameRate_ = 60;
    if (applyEngineQuality) applyEngineQuality(engineLevel_, targetFrameRate_);
}

// Removing first keeps one subscription however often this runs. The invoke reaches every listener
// already subscribed, not just the engine.
void GameQuality::initLevel() {
    gameQualityChanged.remove(nullptr, &GameQuality::onQualityChanged);
    gameQualityChanged.add(nullptr, &GameQuality::onQualityChanged);
    gameQualityChanged.invoke(isUsingLowQuality());
    if (applyShadows) applyShadows(useShadows());
}

void GameQuality::clearListener() { gameQualityChanged.remove(nullptr, &GameQuality::onQualityChanged); }

// The render hooks stay set; the next read loads the records afresh.
void GameQuality::resetForTests() {
    quality_.reset();
    shadows_.reset();
    engineLevel_ = 0;
    targetFrameRate_ = 0;
    gameQualityChanged.clear();
    shadowsChanged.clear();
}

}  // namespace slopes
