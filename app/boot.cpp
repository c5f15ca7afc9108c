#include "app/boot.h"

#include "platform/engine/draw2d.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"

namespace app {

void bootGame(engine::World& world) {
    // Until the game's own start-up is wired in: an empty scene seen through a main
    // camera placed where the game camera sits, behind and above the skier.
    engine::GameObject* cameraObject = world.createObject("Main Camera");
    world.keepAlive(cameraObject);
    cameraObject->transform().setPosition({0, 6, 8});
    cameraObject->transform().setEulerAngles({30, 180, 0});
    auto* camera = cameraObject->addComponent<engine::Camera>();
    engine::Camera::setMain(camera);
}

const engine::DrawList2D& gameOverlay() {
    static const engine::DrawList2D empty;
    return empty;
}

}  // namespace app
