#include "characters/body_outfit.h"

#include "quality/game_quality.h"
#include "util/shared_random.h"

namespace slopes {

void BodyPart::awake() {
    if (!meshFilter) meshFilter = gameObject().getComponent<engine::MeshRenderer>();
}

void BodyPart::setMesh(int index) {
    // The selector may be enabled before this part has woken (a freshly instantiated body
    // enables from the root down): find the renderer here rather than skip the outfit.
    if (!meshFilter) meshFilter = gameObject().getComponent<engine::MeshRenderer>();
    if (!meshFilter) return;
    if (GameQuality::isUsingLowQuality()) {
        if (lowQualityMesh >= 0) meshFilter->mesh = lowQualityMesh;
        return;
    }
    if (index >= 0 && index < static_cast<int>(alternatives.size()))
        meshFilter->mesh = alternatives[static_cast<size_t>(index)];
}

void CharacterOutfitSelector::gatherParts() {
    parts.clear();
    gameObject().getComponentsInChildren<BodyPart>(parts, true);
}

void CharacterOutfitSelector::onEnable() {
    if (parts.empty()) gatherParts();
    showOutfit(debugIndex >= 0 ? debugIndex : sharedRange(0, alternativesCount));
}

void CharacterOutfitSelector::showOutfit(int index) {
    if (parts.empty()) gatherParts();
    currentIndex = index;
    for (BodyPart* part : parts) part->setMesh(index);
}

}  // namespace slopes
