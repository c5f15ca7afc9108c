// The built-in sound design: which clip of the synthesiser (platform/audio/synth.h) each effect plays, how loud, and the
// guards against bursts.
#include "audio/audio_manager.h"

namespace slopes {

namespace {
struct EffectSpec {
    AudioID id;
    const char* clip;
    float volume;
    float minimumDelay;
    bool oncePerFrame;
    bool randomPitch;
};

constexpr EffectSpec kEffects[] = {
    {AudioID::ButtonPress, "ButtonClick", 0.8f, 0.05f, true, false},
    {AudioID::ButtonRelease, "ButtonRelease", 0.6f, 0.05f, true, false},
    {AudioID::ButtonLocked, "ButtonLocked", 0.8f, 0.1f, true, false},
    {AudioID::Appear, "Pop", 0.6f, 0.05f, true, false},
    {AudioID::Toggle, "Toggle", 0.8f, 0.05f, true, false},
    {AudioID::Attention, "Attention", 0.8f, 0.5f, true, false},
    {AudioID::TransitionIn, "Swish", 0.7f, 0.1f, true, false},
    {AudioID::TransitionOut, "Swish", 0.7f, 0.1f, true, false},
    {AudioID::SlamInScreen, "Slam", 1.0f, 0.1f, true, false},
    {AudioID::followerCollision, "Thud", 0.9f, 0.05f, true, true},
    {AudioID::coinConvert, "CoinConvert", 0.8f, 0.03f, true, true},
    {AudioID::followerDie, "Crash", 0.9f, 0.1f, true, false},
    {AudioID::frostHit, "FrostHit", 0.8f, 0.05f, true, false},
    {AudioID::buddyPickUp, "BuddyPickup", 1.0f, 0.05f, true, false},
    {AudioID::shieldBreak, "ShieldBreak", 1.0f, 0.1f, true, false},
    {AudioID::yetieat, "YetiRoar", 1.0f, 0.2f, true, false},
    {AudioID::zap, "FreezeZap", 0.8f, 0.05f, true, true},
    {AudioID::coinCollect, "CoinChime", 0.6f, 0.03f, true, true},
    {AudioID::nearmiss, "Whoosh", 0.8f, 0.05f, true, true},
    {AudioID::toasShow, "Pop", 0.7f, 0.1f, true, false},
    {AudioID::missionSetComplete, "MissionComplete", 1.0f, 0.5f, true, false},
    {AudioID::yetiAppear, "YetiGrowl", 1.0f, 0.5f, true, false},
    {AudioID::yetiAttack, "YetiRoar", 1.0f, 0.2f, true, false},
    {AudioID::buyNewCharacter, "PurchaseJingle", 1.0f, 0.1f, true, false},
    {AudioID::continueGame, "Continue", 1.0f, 0.2f, true, false},
    {AudioID::enableMultiplier, "PowerUp", 1.0f, 0.1f, true, false},
    {AudioID::enableShield, "PowerUp", 1.0f, 0.1f, true, false},
    {AudioID::coinsReceived, "TallyTick", 0.9f, 0.05f, true, false},
    {AudioID::coinBonus1, "CoinBonus", 0.9f, 0.05f, true, false},
    {AudioID::coinBonus2, "CoinBonus", 0.9f, 0.05f, true, false},
    {AudioID::noCoins, "NoCoins", 0.9f, 0.1f, true, false},
    {AudioID::upgrade, "Upgrade", 1.0f, 0.1f, true, false},
    {AudioID::letterPickup, "LetterPickup", 1.0f, 0.05f, true, false},
};
}  // namespace

void AudioManager::loadDefaultItems() {
    effects.items.clear();
    effects.items.resize(kAudioIdCount);
    for (const EffectSpec& e : kEffects) {
        auto item = std::make_unique<GameAudioItem>();
        item->clip = e.clip;
        item->volume = e.volume;
        item->minimumDelay = e.minimumDelay;
        item->ignoreMultipleCallsOnSingleFrame = e.oncePerFrame;
        item->randomizePitch = e.randomPitch;
        item->minPitch = e.randomPitch ? 0.92f : 1.0f;
        item->maxPitch = e.randomPitch ? 1.08f : 1.0f;
        effects.items[static_cast<size_t>(e.id)] = std::move(item);
    }
    loops.items.clear();
    loops.items.resize(kLoopAudioIdCount);
    auto rush = std::make_unique<LoopAudioItem>();
    rush->clip = "HeadStartRumbleLoop";
    rush->volume = 0.8f;
    loops.items[static_cast<size_t>(LoopAudioID::HeadStart)] = std::move(rush);
}

}  // namespace slopes
