// A widget that shows 3D objects with its own camera and light: a character turning in a
// menu, a head on a button. It sits in the widget tree like a sprite (a scroll panel clips
// it, tweens move, scale and fade it, a button can hold it): the renderer draws its content
// into a texture of its own (render/model_views.h) and the overlay shows that texture in the
// widget's rect, tinted by its colour and faded by its alpha.
//
// Objects put in with adopt() live under content(), on the model-view layer, so the game
// camera never draws them. Headless runs build all of it and draw nothing.
#pragma once

#include "platform/ui/widget.h"

namespace ui {

class ModelView : public Widget {
public:
    // The camera, in the content's frame: at `eye`, looking at `target`.
    Vec3 eye{0, 0.5f, 3.2f};
    Vec3 target{0, 0.45f, 0};
    float fieldOfView = 28;  // vertical, degrees
    // The light, in the content's frame: the direction it travels, its colour.
    Vec3 lightDirection{-0.45f, -0.55f, -0.70f};
    Color lightColor{0.58f, 0.55f, 0.50f, 1};
    Color ambientSky{0.80f, 0.84f, 0.94f, 1};
    Color ambientEquator{0.64f, 0.66f, 0.72f, 1};
    Color ambientGround{0.46f, 0.46f, 0.52f, 1};
    // Texture pixels per screen pixel: above 1 smooths the edges (a still view pays once).
    float supersample = 1.5f;
    // Drawn again every frame (something in it moves); otherwise only after markDirty().
    bool continuous = false;

    // The parent of what is shown; created with the widget.
    engine::GameObject& content();
    // Puts `object` into the view at rest (parented under the content, local pose cleared,
    // the whole tree on the model-view layer).
    void adopt(engine::GameObject& object);
    // Destroys what the content holds.
    void clearContent();
    // Points the camera at everything the content holds, from the front (+Z) and a little
    // above, leaving `margin` of the view around it.
    void frameContent(float margin = 0.12f, float elevationDegrees = 10);
    // Draws the view again at the next frame it is on screen.
    void markDirty();
    // The texture slot the renderer fills (tests, benchmarks).
    int slot() const { return slot_; }
    // Whether the last overlay built wanted it drawn (on screen, not clipped away).
    bool wantedLastFrame() const;

    // The slot goes with the widget, however it goes (a world reset sends no onDestroy).
    ~ModelView() override;
    void awake() override;
    void onDestroy() override;
    void draw(DrawContext& ctx) override;

private:
    engine::GameObject* content_ = nullptr;
    int slot_ = -1;
    bool wanted_ = false;
    int64_t drawnFrame_ = -1;
};

// Sets the layer of an object and everything below it.
void setLayerRecursively(engine::GameObject& object, int layer);

}  // namespace ui
