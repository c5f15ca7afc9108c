// The built-in sound design: which synthesised clip each effect plays, how loud, and the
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
    {AudioID::ButtonPress, "click", 0.8f, 0.05f, true, false},
    {AudioID::ButtonRelease, "click_release", 0.6f, 0.05f, true, false},
    {AudioID::ButtonLocked, "locked", 0.8f, 0.1f, true, false},
    {AudioID::Appear, "appear", 0.6f, 0.05f, true, false},
    {AudioID::Toggle, "toggle", 0.8f, 0.05f, true, false},
    {AudioID::Attention, "attention", 0.8f, 0.5f, true, false},
    {AudioID::TransitionIn, "whoosh_in", 0.7f, 0.1f, true, false},
    {AudioID::TransitionOut, "whoosh_out", 0.7f, 0.1f, true, false},
    {AudioID::SlamInScreen, "slam", 1.0f, 0.1f, true, false},
    {AudioID::followerCollision, "thud", 0.9f, 0.05f, true, true},
    {AudioID::coinConvert, "coin_convert", 0.8f, 0.03f, true, true},
    {AudioID::followerDie, "die", 0.9f, 0.1f, true, false},
    {AudioID::frostHit, "frost", 0.8f, 0.05f, true, false},
    {AudioID::buddyPickUp, "pickup", 1.0f, 0.05f, true, false},
    {AudioID::shieldBreak, "shield_break", 1.0f, 0.1f, true, false},
    {AudioID::yetieat, "yeti_eat", 1.0f, 0.2f, true, false},
    {AudioID::zap, "zap", 0.8f, 0.05f, true, true},
    {AudioID::coinCollect, "coin", 0.6f, 0.03f, true, true},
    {AudioID::nearmiss, "nearmiss", 0.8f, 0.05f, true, true},
    {AudioID::toasShow, "toast", 0.7f, 0.1f, true, false},
    {AudioID::missionSetComplete, "fanfare", 1.0f, 0.5f, true, false},
    {AudioID::yetiAppear, "yeti_roar", 1.0f, 0.5f, true, false},
    {AudioID::yetiAttack, "yeti_attack", 1.0f, 0.2f, true, false},
    {AudioID::buyNewCharacter, "buy", 1.0f, 0.1f, true, false},
    {AudioID::continueGame, "continue", 1.0f, 0.2f, true, false},
    {AudioID::enableMultiplier, "multiplier", 1.0f, 0.1f, true, false},
    {AudioID::enableShield, "shield", 1.0f, 0.1f, true, false},
    {AudioID::coinsReceived, "coins_received", 0.9f, 0.05f, true, false},
    {AudioID::coinBonus1, "bonus1", 0.9f, 0.05f, true, false},
    {AudioID::coinBonus2, "bonus2", 0.9f, 0.05f, true, false},
    {AudioID::noCoins, "no_coins", 0.9f, 0.1f, true, false},
    {AudioID::upgrade, "upgrade", 1.0f, 0.1f, true, false},
    {AudioID::letterPickup, "letter", 1.0f, 0.05f, true, false},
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
    rush->clip = "rush";
    rush->volume = 0.8f;
    loops.items[static_cast<size_t>(LoopAudioID::HeadStart)] = std::move(rush);
}

}  // namespace slopes
