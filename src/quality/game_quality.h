// The graphics quality and shadow switches: kept in the "quality" and "shadows" records,
// applied to the engine and announced to the listener components.
#pragma once

#include <functional>
#include <memory>

#include "persistence/value_containers.h"
#include "platform/engine/event.h"

namespace slopes {


class GameQuality {
public:
    static constexpr int QUALITY_SHARED_LOW = 1;
    static constexpr int QUALITY_MOBILE_HIGH = 2;
    static constexpr int QUALITY_WEBGL_HIGH = 3;

    static inline engine::Event<bool> gameQualityChanged;  // argument: low quality
    static inline engine::Event<bool> shadowsChanged;      // argument: shadows on

    // true: low quality. A new record reads high quality.
    static bool isUsingLowQuality();
    static void setUsingLowQuality(bool low);
    // true: shadows on. With no stored record, shadows are on.
    static bool useShadows();
    static void setUseShadows(bool on);
    static void setNextQuality() { setUsingLowQuality(!isUsingLowQuality()); }

    // Applies the stored quality to the engine now and on every change.
    static void initLevel();
    static void clearListener();

    // The engine level last applied and the frame rate asked for.
    static int engineLevel() { return engineLevel_; }
    static int targetFrameRate() { return targetFrameRate_; }

    // Render hooks, filled by the renderer: the quality level and target frame rate, and
    // the light's shadow switch. Unset: only remembered here.
    static inline std::function<void(int level, int targetFrameRate)> applyEngineQuality;
    static inline std::function<void(bool shadows)> applyShadows;

    // Forgets the loaded records (tests, after a wipe).
    static void resetForTests();

private:
    static void onQualityChanged(bool low);
    static BoolContainer& qualityContainer();
    static BoolContainer& shadowContainer();
    static inline std::unique_ptr<BoolContainer> quality_;
    static inline std::unique_ptr<BoolContainer> shadows_;
    static inline int engineLevel_ = 0;
    static inline int targetFrameRate_ = 0;
};

}  // namespace slopes
