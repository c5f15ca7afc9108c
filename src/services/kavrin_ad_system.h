// The game's ads: the providers in creation order, which one shows the next ad (rotating
// through those with one ready), and the game kept silent while an ad is on screen.
//
// Silence is a transient override: the player's sound switches are remembered and never
// written as muted, so a quit or crash during an ad leaves "sndsetup" as the player set it.
#pragma once

#include <vector>

#include "services/ad_provider.h"

namespace slopes {

class KavrinAdSystem {
public:
    static inline std::vector<AdProvider*> providers;
    static inline int lookupStartIndex = 0;
    static inline bool sfxMutedOriginal = false;
    static inline bool musicMutedOriginal = false;

    // Creates the providers the service settings name, in their order (the networks by
    // default order AppLovin, AdMob, video; or the fake test ad). Once per process.
    static void initialize();
    static bool initialized() { return initialized_; }
    static bool hasAdPreloaded();
    // Shows one ad if any provider has one; true when one was shown. Callers paying a
    // reward subscribe to AdProvider::adClosedEvent only when hasAdPreloaded() said yes, and
    // unsubscribe again when this returns false.
    static bool show();
    static bool isAdCurrentlyShown() { return isAdCurrentlyShown_; }

    static void adShown();
    static void adHidden();

    // Takes a ready-made provider list (tests).
    static void initializeWith(std::vector<AdProvider*> list);
    static void resetForTests();

private:
    static void subscribe();
    static inline bool initialized_ = false;
    static inline bool isAdCurrentlyShown_ = false;
};

}  // namespace slopes
