// The built-in sound design: which clip of the synthesiser (platform/audio/synth.h) each effect plays, how loud, and the
// guards against bursts.
#include "audio/audio_manager.h"

namespace slopes {

namespace {
// One row of the table below, copied field by field into a GameAudioItem. minimumDelay is measured
// on the unscaled clock from the last sound that really played.
struct EffectSpec {
    AudioID id;
    const char* clip;
    float volume;
    float minimumDelay;
    bool oncePerFrame;
    bool randomPitch;
    bool menu = false;  // a menu sound: heard through the pause
};

// Rows are placed by id, so their order here is free, but a repeated id would replace the earlier
// row. Default has no row, so its slot stays null and playing it does nothing. With a delay of
// 0.03, a coinCollect played at 10.00 blocks one at 10.02 and lets one at 10.05 through.
constexpr EffectSpec kEffects[] = {
    {AudioID::ButtonPress, "ButtonClick", 0.8f, 0.05f, true, false, true},
    {AudioID::ButtonRelease, "ButtonRelease", 0.6f, 0.05f, true, false, true},
    {AudioID::ButtonLocked, "ButtonLocked", 0.8f, 0.1f, true, false, true},
    {AudioID::Appear, "Pop", 0.6f, 0.05f, true, false, true},
    {AudioID::Toggle, "Toggle", 0.8f, 0.05f, true, false, true},
    {AudioID::Attention, "Attention", 0.8f, 0.5f, true, false, false},
    {AudioID::TransitionIn, "Swish", 0.7f, 0.1f, true, false, true},
    {AudioID::TransitionOut, "Swish", 0.7f, 0.1f, true, false, true},
    {AudioID::SlamInScreen, "Slam", 1.0f, 0.1f, true, false, false},
    {AudioID::followerCollision, "Thud", 0.9f, 0.05f, true, true, false},
    {AudioID::coinConvert, "CoinConvert", 0.8f, 0.03f, true, true, false},
    {AudioID::followerDie, "Crash", 0.9f, 0.1f, true, false, false},
    {AudioID::frostHit, "FrostHit", 0.8f, 0.05f, true, false, false},
    {AudioID::buddyPickUp, "BuddyPickup", 1.0f, 0.05f, true, false, false},
    {AudioID::shieldBreak, "ShieldBreak", 1.0f, 0.1f, true, false, false},
    {AudioID::yetieat, "YetiRoar", 1.0f, 0.2f, true, false, false},
    {AudioID::zap, "FreezeZap", 0.8f, 0.05f, true, true, false},
    {AudioID::coinCollect, "CoinChime", 0.6f, 0.03f, true, true, false},
    {AudioID::nearmiss, "Whoosh", 0.8f, 0.05f, true, true, false},
    {AudioID::toasShow, "Pop", 0.7f, 0.1f, true, false, false},
    {AudioID::missionSetComplete, "MissionComplete", 1.0f, 0.5f, true, false, false},
    {AudioID::yetiAppear, "YetiGrowl", 1.0f, 0.5f, true, false, false},
    {AudioID::yetiAttack, "YetiRoar", 1.0f, 0.2f, true, false, false},
    {AudioID::buyNewCharacter, "PurchaseJingle", 1.0f, 0.1f, true, false, false},
    {AudioID::continueGame, "Continue", 1.0f, 0.2f, true, false, false},
    {AudioID::enableMultiplier, "PowerUp", 1.0f, 0.1f, true, false, false},
    {AudioID::enableShield, "PowerUp", 1.0f, 0.1f, true, false, false},
    {AudioID::coinsReceived, "TallyTick", 0.9f, 0.05f, true, false, false},
    {AudioID::coinBonus1, "CoinBonus", 0.9f, 0.05f, true, false, false},
    {AudioID::coinBonus2, "CoinBonus", 0.9f, 0.05f, true, false, false},
    {AudioID::noCoins, "NoCoins", 0.9f, 0.1f, true, false, false},
    {AudioID::upgrade, "Upgrade", 1.0f, 0.1f, true, false, false},
    {AudioID::letterPickup, "LetterPickup", 1.0f, 0.05f, true, false, false},
};
}  // namespace

// Rebuilds both item lists and destroys the old items. The groups keep raw pointers to items in
// their id tables, so load() has to run on both groups afterwards. It also gives each effect its
// group, without which Play returns at once.
void AudioManager::loadDefaultItems() {
    effects.items.clear();
    // Sized to the full id range first, so that every id can be used as an index below, whatever
    // the row order.
    effects.items.resize(kAudioIdCount);
    for (const EffectSpec& e : kEffects) {
        auto item = std::make_unique<GameAudioItem>();
        item->clip = e.clip;
        item->volume = e.volume;
        item->minimumDelay = e.minimumDelay;
        item->ignoreMultipleCallsOnSingleFrame = e.oncePerFrame;
        item->randomizePitch = e.randomPitch;
        item->ignoreListenerPause = e.menu;
        // A randomised effect varies by 8 percent either way. For the others Play uses a pitch of
        // 1 and does not read the range.
        item->minPitch = e.randomPitch ? 0.92f : 1.0f;
        item->maxPitch = e.randomPitch ? 1.08f : 1.0f;
        effects.items[static_cast<size_t>(e.id)] = std::move(item);
    }
    loops.items.clear();
    // Slot 0, the Default loop, stays null; only HeadStart gets an item, so the group's single
    // channel is enough.
    loops.items.resize(kLoopAudioIdCount);
    auto rush = std::make_unique<LoopAudioItem>();
    rush->clip = "HeadStartRumbleLoop";
    rush->volume = 0.8f;
    loops.items[static_cast<size_t>(LoopAudioID::HeadStart)] = std::move(rush);
}

}  // namespace slopes
