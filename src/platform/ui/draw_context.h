// What a widget draws with: its frame mapped to screen pixels, the inherited opacity and
// grey, the clip rect, and quad emission into the overlay draw list.
#pragma once

#include "platform/engine/draw2d.h"
#include "platform/ui/geometry.h"

namespace ui {

struct DrawContext {
    engine::DrawList2D* list = nullptr;
    Affine2 toScreen;             // widget local design units -> screen pixels
    float pixelsPerUnit = 1;      // the root's scale
    float alpha = 1;              // inherited opacity, 0..1
    float grey = 0;               // inherited grey-out, 0..1
    const Rect* clip = nullptr;   // screen pixels, null when unclipped
    engine::TextureId texture = -1;

    // A quad over `local` (widget frame) with uv0 at its bottom-left corner and uv1 at its top right.
    void quad(const Rect& local, Vec2 uv0, Vec2 uv1, Color color) const;
    // The final vertex colour of a widget colour after opacity and grey-out.
    Color finalColor(Color c) const;
};

// Appends a quad given its four screen corners (bottom left, bottom right, top right, top left),
// batching with the previous command when texture and clip match.
void appendQuad(engine::DrawList2D& list, const Vec2 corners[4], const Vec2 uvs[4], Color color,
                engine::TextureId texture, const Rect* clip);

}  // namespace ui
