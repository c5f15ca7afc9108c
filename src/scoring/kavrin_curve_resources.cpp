#include "scoring/kavrin_curve_resources.h"

#include <string>
#include <utility>
#include <vector>

namespace slopes {

namespace {
std::vector<std::pair<std::string, engine::AnimationCurve>>& curves() {
    static std::vector<std::pair<std::string, engine::AnimationCurve>> c;
    return c;
}
}  // namespace

void KavrinCurveResources::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    curves().clear();
    // Scale factors over 0..1 of an effect: a slam that overshoots and settles, a shrug that
    // dips and comes back, and a shrink to nothing.
    curves().emplace_back("slamIn", engine::AnimationCurve{{0.0f, 1.8f, 0, -6}, {0.35f, 0.85f, 0, 0},
                                                            {0.65f, 1.08f, 0, 0}, {1.0f, 1.0f, 0, 0}});
    curves().emplace_back("multiplierDown",
                          engine::AnimationCurve{{0.0f, 1.0f, 0, -2}, {0.5f, 0.7f, 0, 0}, {1.0f, 1.0f, 2, 0}});
    curves().emplace_back("multiplierHIde", engine::AnimationCurve{{0.0f, 1.0f, 0, 0.5f}, {1.0f, 0.0f, -3, 0}});
}

const engine::AnimationCurve* KavrinCurveResources::find(std::string_view name) {
    if (!initialized_) return nullptr;
    for (const auto& [n, c] : curves())
        if (n == name) return &c;
    return nullptr;
}

}  // namespace slopes
