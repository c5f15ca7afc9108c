#include "app/bot.h"

namespace app {

// No autopilot yet: --bot is refused at the command line.
std::unique_ptr<Bot> createBot() { return nullptr; }

bool botAvailable() { return false; }

}  // namespace app
