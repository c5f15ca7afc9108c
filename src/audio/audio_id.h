// Sound-effect and loop ids. The effect items are laid out parallel to AudioID, so the
// values and their order are fixed.
#pragma once

#include <cstdint>
#include <string_view>

namespace slopes {

enum class AudioID : int32_t {
    Default = 0,
    ButtonPress = 1,
    ButtonRelease = 2,
    ButtonLocked = 3,
    Appear = 4,
    Toggle = 5,
    Attention = 6,
    TransitionIn = 7,
    TransitionOut = 8,
    SlamInScreen = 9,
    followerCollision = 10,
    coinConvert = 11,
    followerDie = 12,
    frostHit = 13,
    buddyPickUp = 14,
    shieldBreak = 15,
    yetieat = 16,
    zap = 17,
    coinCollect = 18,
    nearmiss = 19,
    toasShow = 20,
    missionSetComplete = 21,
    yetiAppear = 22,
    yetiAttack = 23,
    buyNewCharacter = 24,
    continueGame = 25,
    enableMultiplier = 26,
    enableShield = 27,
    coinsReceived = 28,
    coinBonus1 = 29,
    coinBonus2 = 30,
    noCoins = 31,
    upgrade = 32,
    letterPickup = 33,
};
constexpr int kAudioIdCount = 34;

enum class LoopAudioID : int32_t { Default = 0, HeadStart = 1 };
constexpr int kLoopAudioIdCount = 2;

std::string_view toString(AudioID id);
std::string_view toString(LoopAudioID id);

}  // namespace slopes
