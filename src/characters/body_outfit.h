// Variation inside a loaded body: each BodyPart picks one of its alternative meshes (an
// outfit colour, a scarf), and the selector picks one index for all of them whenever the
// body is shown. In low quality every part shows its simpler mesh.
#pragma once

#include <vector>

#include "platform/engine/mesh.h"
#include "platform/engine/object.h"

namespace slopes {

class BodyPart : public engine::Component {
public:
    void awake() override;
    void setMesh(int index);

    std::vector<engine::MeshId> alternatives;
    engine::MeshRenderer* meshFilter = nullptr;
    engine::MeshId lowQualityMesh = -1;
};

class CharacterOutfitSelector : public engine::Component {
public:
    void onEnable() override;
    // Collects every part below, inactive ones included (done by the template).
    void gatherParts();
    // Shows one outfit on every part (a death body copies its live body's).
    void showOutfit(int index);

    std::vector<BodyPart*> parts;
    int currentIndex = 0;
    int alternativesCount = 5;
    int debugIndex = -1;
};

}  // namespace slopes
