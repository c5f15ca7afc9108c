#include "characters/body_outfit.h"

#include "quality/game_quality.h"
#include "util/shared_random.h"

namespace slopes {

void BodyPart::awake() {
    if (!meshFilter) meshFilter = gameObject().getComponent<engine::MeshRenderer>();
}

void BodyPart::setMesh(int index) {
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
    int index = debugIndex >= 0 ? debugIndex : sharedRange(0, alternativesCount);
    for (BodyPart* part : parts) part->setMesh(index);
}

}  // namespace slopes
