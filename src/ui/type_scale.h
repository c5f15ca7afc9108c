// The one type scale every screen draws from: a handful of named sizes (design units) in
// place of a number per label, so titles, readouts and captions read as one family.
#pragma once

namespace slopes::type {
inline constexpr float kDisplay = 160;   // the splash's name
inline constexpr float kHero = 112;      // the one number a screen is about (the run's score)
inline constexpr float kTitle = 96;      // screen titles, the score in a run
inline constexpr float kHeadline = 72;   // big readouts and card headings
inline constexpr float kSubhead = 60;    // row labels, secondary readouts, bubble text
inline constexpr float kBody = 48;       // running text, toast titles
inline constexpr float kSmall = 38;      // descriptions, hints, badges
inline constexpr float kCaption = 30;    // the smallest: names under icons, bubble captions
}  // namespace slopes::type
