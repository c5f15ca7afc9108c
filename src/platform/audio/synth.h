// The game's sounds, synthesised at start-up: short, soft-edged and the same on every run.
// The game's audio manager maps its effect ids to these names.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace audio {

namespace clips {
// Interface
inline constexpr std::string_view BUTTON_CLICK = "ButtonClick";
inline constexpr std::string_view BUTTON_RELEASE = "ButtonRelease";
inline constexpr std::string_view BUTTON_LOCKED = "ButtonLocked";
inline constexpr std::string_view TOGGLE = "Toggle";
inline constexpr std::string_view POP = "Pop";              // something appears, a toast
inline constexpr std::string_view SWISH = "Swish";          // screen transitions
inline constexpr std::string_view ATTENTION = "Attention";  // sparkle drawing the eye
inline constexpr std::string_view SLAM = "Slam";            // results slam in
inline constexpr std::string_view TALLY_TICK = "TallyTick";
inline constexpr std::string_view COIN_BONUS = "CoinBonus";
inline constexpr std::string_view NO_COINS = "NoCoins";
inline constexpr std::string_view PURCHASE_JINGLE = "PurchaseJingle";
inline constexpr std::string_view UPGRADE = "Upgrade";
inline constexpr std::string_view MISSION_COMPLETE = "MissionComplete";
// Play
inline constexpr std::string_view COIN_CHIME = "CoinChime";
inline constexpr std::string_view COIN_CONVERT = "CoinConvert";  // a tree cut into a coin
inline constexpr std::string_view BUDDY_PICKUP = "BuddyPickup";
inline constexpr std::string_view LETTER_PICKUP = "LetterPickup";
inline constexpr std::string_view WHOOSH = "Whoosh";  // near miss
inline constexpr std::string_view THUD = "Thud";      // a buddy hits something
inline constexpr std::string_view CRASH = "Crash";    // the player hits something
inline constexpr std::string_view SHIELD_BREAK = "ShieldBreak";
inline constexpr std::string_view FREEZE_ZAP = "FreezeZap";
inline constexpr std::string_view FROST_HIT = "FrostHit";
inline constexpr std::string_view SAW_BUZZ = "SawBuzz";
inline constexpr std::string_view POWER_UP = "PowerUp";  // a boost switches on
inline constexpr std::string_view CONTINUE = "Continue";
inline constexpr std::string_view COUNTDOWN_BEEP = "CountdownBeep";
inline constexpr std::string_view GO_HORN = "GoHorn";
inline constexpr std::string_view YETI_GROWL = "YetiGrowl";  // the yeti shows up
inline constexpr std::string_view YETI_ROAR = "YetiRoar";    // the yeti strikes
inline constexpr std::string_view DEATH_STING = "DeathSting";
// Seamless loops
inline constexpr std::string_view SKI_HISS_LOOP = "SkiHissLoop";
inline constexpr std::string_view HEAD_START_LOOP = "HeadStartRumbleLoop";
inline constexpr std::string_view MENU_MUSIC_LOOP = "MenuMusicLoop";
inline constexpr std::string_view GAME_MUSIC_LOOP = "GameMusicLoop";
}  // namespace clips

// Every name above, in that order.
const std::vector<std::string_view>& gameClipNames();
// Synthesises one clip by name (empty samples for an unknown name).
Clip synthesize(std::string_view name);
// Synthesises every game clip into the library (once; later calls only return).
void buildGameClips(ClipLibrary& library = ClipLibrary::get());

}  // namespace audio
