// Short banners that slide down from the top edge, one at a time; requests that arrive
// while one shows wait in a queue. Each stays delayBeforeHide seconds (slide-in included),
// and the next starts tweenDuration after the previous one starts sliding out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

class Timer;

class ToastUI : public engine::Component {
public:
    static constexpr float marginToScreenEdge = 12;
    static constexpr float marginToScreenEdgeDouble = 24;
    static constexpr float tweenDuration = 0.333f;
    static constexpr float displayDuration = 1.5f;
    static constexpr float delayBeforeHide = 1.833f;

    struct ToastText {
        std::string multiplier, title, subtitle;
        bool dailyWord = false;
    };

    // The scene's toast (found on first use); none: the request is dropped.
    static void requestToast(std::string_view title, std::string_view subtitle, std::string_view multiplier = {},
                             bool dailyWord = false);
    // Requests that can wait at once without the queue growing, and the room of each text.
    static constexpr size_t keptRequests = 6;
    static constexpr size_t keptTextRoom = 64;

    // Authored parts. Label texts live here; the view copies them to its labels.
    std::string title, subtitle, multiplier, dailyWordCollected, dailyWordAll;
    engine::GameObject* basicRoot = nullptr;
    engine::GameObject* missionSetRoot = nullptr;
    engine::GameObject* dailyWordRoot = nullptr;
    float toastHeight = 180;
    float screenHeight = 1920;
    // The authored position counts from the top edge (the toast's anchor), not from the
    // screen's centre: then the half screen is not part of the way up.
    bool anchoredToTop = false;

    engine::Vec3 hidePosition{0}, displayPosition{0};

    // Tween progress: 0 hidden, 1 shown.
    float shownAmount() const { return amount_; }
    bool sliding() const { return direction_ != 0; }
    size_t queued() const { return queued_; }
    // Called when a toast starts sliding in (tests, the view).
    std::function<void(const ToastText&)> onShown;

    void awake() override;
    // Tucks the toast away above the screen until the first one is shown.
    void start() override;
    void update() override;
    void onDestroy() override;
    ~ToastUI() override;

    void request(std::string_view title, std::string_view subtitle, std::string_view multiplier, bool dailyWord);

private:
    void computePositions();
    void show(const ToastText& text);
    void hide();
    void showNext();
    void applyPosition();

    static inline ToastUI* instance_ = nullptr;
    Timer* showNextTimer_ = nullptr;
    Timer* hideTimer_ = nullptr;
    // Waiting requests in a ring of kept texts (grown only past keptRequests), and the
    // shown one's copy: a toast in play does not allocate.
    std::vector<ToastText> queue_;
    size_t first_ = 0, queued_ = 0;
    ToastText shown_;
    bool positioned_ = false;
    float amount_ = 0;
    int direction_ = 0;
};

}  // namespace slopes
