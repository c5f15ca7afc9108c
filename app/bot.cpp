/*
 * Keeps one process-wide feed and one set of steering settings in function-local statics, and
 * looks the feed up afresh on every frame, so registering another one later takes effect at the
 * next feed.
 */
#include "app/bot.h"

#include <utility>

#include "platform/engine/log.h"

namespace app {

namespace {

AutopilotFeed& registered() {
    static AutopilotFeed feed;
    return feed;
}

BotSettings& settings() {
    static BotSettings s;
    return s;
}

class ForwardingBot : public Bot {
public:
    void feed(engine::World& world, engine::Input& input) override {
        // An empty std::function tests false; the error is logged once per bot, not once per
        // frame.
        if (AutopilotFeed& f = registered()) {
            f(world, input);
        } else if (!warned_) {
            // A build whose boot forgot the autopilot must not look like a bot that idles.
            engine::log::error("--bot: the game registered no autopilot");
            warned_ = true;
        }
    }

private:
    bool warned_ = false;
};

}  // namespace

void setAutopilot(AutopilotFeed feed) { registered() = std::move(feed); }

void setBotSettings(BotSettings s) { settings() = s; }
const BotSettings& botSettings() { return settings(); }

std::unique_ptr<Bot> createBot() { return std::make_unique<ForwardingBot>(); }

bool botAvailable() { return true; }

}  // namespace app
