// The test advert: no network, always ready; a wait dialog stands for the ad for 12 s of
// real time, its message changing every 3 s.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "services/ad_provider.h"
#include "ui/kavrin_dialog.h"

namespace slopes {

class FakeAdService : public AdProvider {
public:
    static constexpr const char* TITLE = "THIS IS AN ADVERT";
    static constexpr float TOTAL_SECONDS = 12.0f;
    static constexpr float TEXT_CHANGE_SECONDS = 3.0f;

    std::array<std::string, 6> nonsenseAdTexts;
    float totalTimeRemaining = 0;
    float textChangeTimeStep = 0;
    float timeRemainUntilTextChange = 0;

    void initialize() override { serviceName = "KavrinTestAd"; }
    bool hasAdPreloaded() override { return true; }
    void show() override;
    void hide();

    KavrinDialogWait* dialog() const { return dialog_.get(); }
    bool running() const { return running_; }

    void update() override;
    void onDestroy() override;

private:
    void stop();
    std::unique_ptr<KavrinDialogWait> dialog_;
    // A dialog let go of inside its own event: deleted on the next frame, not under its feet.
    std::unique_ptr<KavrinDialogWait> retired_;
    bool running_ = false;
    bool firstFrame_ = false;
};

}  // namespace slopes
