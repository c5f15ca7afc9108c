/*
 * Keeps one clip per name in a list searched from front to back. Each clip has its own heap
 * allocation, so growing the list moves the owning pointers and not the clips.
 */
#include "platform/audio/clip.h"

namespace audio {

ClipLibrary& ClipLibrary::get() {
    static ClipLibrary lib;
    return lib;
}

const Clip* ClipLibrary::add(Clip clip) {
    for (auto& c : clips_)
        if (c->name == clip.name) {
            *c = std::move(clip);
            // Assigning into the existing object keeps pointers held elsewhere valid.
            return c.get();
        }
    clips_.push_back(std::make_unique<Clip>(std::move(clip)));
    return clips_.back().get();
}

const Clip* ClipLibrary::find(std::string_view name) const {
    for (auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (auto& c : clips_) out.push_back(c->name);
    return out;
}

}  // namespace audio
