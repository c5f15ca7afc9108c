// What a phone page offers a game beyond drawing, sound and input: keeping the screen
// on and a short buzz. Each does nothing where the browser lacks it or refuses.
#pragma once

namespace web {

// Holds a screen wake lock while on. The browser lets it go whenever the page is hidden;
// it is taken again when the page is shown, as long as it is still wanted.
void keepScreenOn(bool on);
// A short vibration.
void buzz(int milliseconds);

}  // namespace web
