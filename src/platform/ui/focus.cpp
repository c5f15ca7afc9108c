#include "platform/ui/focus.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/kit.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace ui {

namespace {

// The stick counts as pushed past this much travel (after the dead zone).
constexpr float kStickNavigate = 0.55f;
constexpr double kStickFirstRepeatSeconds = 0.45;
constexpr double kStickRepeatSeconds = 0.18;

Vec2 centreOf(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// Opacity of a widget after its parents' alpha.
float shownAlpha(const Widget& w) {
    float a = 1;
    for (const engine::Transform* t = &w.transform(); t; t = t->parent()) {
        if (const Widget* p = widgetOf(t->gameObject()); p && p->enabled()) a *= std::clamp(p->alpha, 0.0f, 1.0f);
        if (t->gameObject().getComponent<UIRoot>()) break;
    }
    return a;
}

// A player can see the button: not faded out, and it shows a face, a text or an icon
// (an invisible tap area is for fingers that know it is there).
bool looksVisible(const Button& b) {
    const Widget* w = b.widget();
    if (!w || shownAlpha(*w) < 0.05f) return false;
    if (const auto* face = dynamic_cast<const Sprite*>(w); face && !face->spriteName().empty() && face->color.a > 0.05f)
        return true;
    if (const Label* l = b.label(); l && l->isActiveAndEnabled() && !l->text().empty()) return true;
    if (const Sprite* s = b.icon(); s && s->isActiveAndEnabled()) return true;
    return false;
}

// The scroll list a button sits in, when it is live.
ScrollList* listOf(const Button& b) {
    ScrollList* list = b.gameObject().getComponentInParent<ScrollList>();
    return list && list->isActiveAndEnabled() && list->widget() ? list : nullptr;
}

bool reachable(const Button& b) {
    const Widget* w = b.widget();
    if (!w || !b.isActiveAndEnabled()) return false;
    const Rect r = w->screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Vec2 c = centreOf(r);
    const Widget* hit = hitAnyRoot(c);
    if (hit && (hit == w || hit->transform().isChildOf(&w->transform()))) return true;
    // Scrolled out of its list's view: reachable while the list itself can be touched
    // (focusing it scrolls it into view).
    ScrollList* list = listOf(b);
    if (!list) return false;
    const Rect view = list->widget()->screenRect();
    if (view.width <= 2 || view.height <= 2) return false;
    const bool inside = c.x >= view.x && c.x <= view.x + view.width && c.y >= view.y && c.y <= view.y + view.height;
    if (inside) return false;  // in view but covered: a dialog or page is over it
    const Vec2 near{std::clamp(c.x, view.x + 1, view.x + view.width - 1), std::clamp(c.y, view.y + 1, view.y + view.height - 1)};
    const Widget* over = hitAnyRoot(near);
    const engine::Transform& lt = list->transform();
    return over && (&over->transform() == &lt || over->transform().isChildOf(&lt));
}

// Scrolls the list a focused button sits in until the button shows; false when it did not
// have to.
bool scrollIntoView(Button& b) {
    ScrollList* list = listOf(b);
    if (!list) return false;
    // The list's own item holding the button.
    engine::Transform* item = &b.transform();
    engine::Transform* content = &list->content().transform();
    while (item && item->parent() != content) item = item->parent();
    return item && list->scrollIntoView(item->gameObject());
}

// Screen order: rows from the top, then left to right.
bool beforeInScreenOrder(const Button* a, const Button* b) {
    const Rect ra = a->widget()->screenRect(), rb = b->widget()->screenRect();
    const Vec2 ca = centreOf(ra), cb = centreOf(rb);
    const float rowTolerance = 0.5f * std::min(ra.height, rb.height);
    if (std::fabs(ca.y - cb.y) > rowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
}

void traceFocus(const Button* b, bool scrolls) {
    if (!b || !engine::trace::enabled()) return;
    if (scrolls)
        engine::trace::event("focus", {{"name", b->gameObject().name}, {"scrolls", true}});
    else
        engine::trace::event("focus", {{"name", b->gameObject().name}});
}

}  // namespace

Focus& Focus::get() {
    static Focus f;
    return f;
}

Focus::Focus() { candidates_.reserve(64); }

void Focus::reset() {
    focused_ = nullptr;
    returnTo_ = nullptr;
    visible_ = false;
    candidates_.clear();
    stickDir_ = -1;
    stickNextAt_ = 0;
}

void Focus::forget(const PointerHandler* h) {
    if (focused_ == h) focused_ = nullptr;
    if (returnTo_ == h) returnTo_ = nullptr;
    std::erase_if(candidates_, [h](const Button* c) { return c == h; });
}

const std::vector<Button*>& Focus::candidates() {
    candidates_.clear();
    for (UIRoot* r : UIRoot::all()) {
        if (!r->isActiveAndEnabled()) continue;
        r->layout();
        for (int i = 0; i < r->touchTargetCount(); ++i) {
            auto* b = dynamic_cast<Button*>(r->touchTarget(i)->pointerHandler());
            if (b && std::find(candidates_.begin(), candidates_.end(), b) == candidates_.end()) candidates_.push_back(b);
        }
    }
    // Hit tests lay the roots out again, so the filtering comes after the collecting.
    std::erase_if(candidates_, [](const Button* b) { return !reachable(*b) || !looksVisible(*b); });
    std::sort(candidates_.begin(), candidates_.end(), beforeInScreenOrder);
    return candidates_;
}

bool Focus::stillValid() { return focused_ && reachable(*focused_) && looksVisible(*focused_); }

void Focus::setFocused(Button* b) {
    if (b == focused_) return;
    focused_ = b;
    const bool scrolls = b && scrollIntoView(*b);
    traceFocus(b, scrolls);
}

bool Focus::focusOn(Button* b) {
    if (!b || !reachable(*b) || !looksVisible(*b)) return false;
    setFocused(b);
    return true;
}

bool Focus::focusDefault() {
    // A focused button still on screen but covered (a dialog over it) is remembered.
    if (focused_ && focused_ != returnTo_ && focused_->isActiveAndEnabled() && !reachable(*focused_))
        returnTo_ = focused_;
    const std::vector<Button*>& c = candidates();
    if (c.empty()) {
        focused_ = nullptr;
        return false;
    }
    if (returnTo_) {
        Button* back = returnTo_;
        if (std::find(c.begin(), c.end(), back) != c.end()) {
            returnTo_ = nullptr;
            setFocused(back);
            return true;
        }
        if (!back->isActiveAndEnabled()) returnTo_ = nullptr;  // its screen went away
    }
    // The screen's main action is its biggest button.
    Button* best = c.front();
    float bestArea = 0;
    for (Button* b : c) {
        const Rect r = b->widget()->screenRect();
        const float area = r.width * r.height;
        if (area > bestArea * 1.01f) {
            best = b;
            bestArea = area;
        }
    }
    setFocused(best);
    return true;
}

bool Focus::move(Move m) {
    if (!stillValid()) return focusDefault();
    const std::vector<Button*>& c = candidates();
    if (c.empty()) return false;
    auto at = std::find(c.begin(), c.end(), focused_);
    if (at == c.end()) return focusDefault();
    const size_t i = static_cast<size_t>(at - c.begin());
    if (m == Move::Next) {
        setFocused(c[(i + 1) % c.size()]);
        return true;
    }
    if (m == Move::Previous) {
        setFocused(c[(i + c.size() - 1) % c.size()]);
        return true;
    }
    // Screen pixels have y up.
    const Vec2 dir = m == Move::Up ? Vec2(0, 1) : m == Move::Down ? Vec2(0, -1) : m == Move::Left ? Vec2(-1, 0) : Vec2(1, 0);
    const Rect fromRect = focused_->widget()->screenRect();
    const Vec2 from = centreOf(fromRect);
    // Extent across the direction of travel: buttons that overlap it lie straight ahead.
    auto span = [&dir](const Rect& r) {
        return dir.x != 0 ? Vec2(r.y, r.y + r.height) : Vec2(r.x, r.x + r.width);
    };
    const Vec2 fromSpan = span(fromRect);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : c) {
        if (b == focused_) continue;
        const Rect r = b->widget()->screenRect();
        const Vec2 v = centreOf(r) - from;
        const float along = v.x * dir.x + v.y * dir.y;
        if (along <= 1) continue;
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        const Vec2 s = span(r);
        const bool ahead = std::min(s.y, fromSpan.y) - std::max(s.x, fromSpan.x) > 0;
        // The nearest button straight ahead; else the nearest, weighing sideways distance more.
        const float score = ahead ? along + 0.1f * across : 1e6f + along + 2 * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (!best) return true;  // nothing that way: the focus stays
    setFocused(best);
    return true;
}

bool Focus::pressFocused() {
    if (!stillValid() && !focusDefault()) return false;
    Button* b = focused_;
    if (engine::trace::enabled()) engine::trace::event("focusPress", {{"name", b->gameObject().name}});
    b->press();
    return true;
}

void Focus::stickStep(const engine::Input& input, bool navigate) {
    const Vec2 s = input.padStick();
    int dir = -1;
    if (std::max(std::fabs(s.x), std::fabs(s.y)) > kStickNavigate) {
        if (std::fabs(s.x) > std::fabs(s.y))
            dir = s.x > 0 ? static_cast<int>(Move::Right) : static_cast<int>(Move::Left);
        else
            dir = s.y > 0 ? static_cast<int>(Move::Up) : static_cast<int>(Move::Down);
    }
    const double now = engine::time().unscaledTime;
    if (dir < 0 || !navigate) {
        stickDir_ = -1;
        return;
    }
    if (dir == stickDir_ && now < stickNextAt_) return;
    stickNextAt_ = now + (dir == stickDir_ ? kStickRepeatSeconds : kStickFirstRepeatSeconds);
    stickDir_ = dir;
    if (!visible_) {
        visible_ = true;
        if (!stillValid()) focusDefault();
        return;
    }
    move(static_cast<Move>(dir));
}

void Focus::update(const engine::Input& input) {
    using engine::Key;
    using engine::PadButton;
    for (const engine::Touch& t : input.touches())
        if (t.phase == engine::TouchPhase::Began) visible_ = false;
    // Only a dialog's cover gives the focus back; a screen that went is forgotten.
    if (returnTo_ && !returnTo_->isActiveAndEnabled()) returnTo_ = nullptr;

    const bool arrowsFree = !(steeringTakesArrows && steeringTakesArrows());
    stickStep(input, arrowsFree);

    int move = -1;
    if (input.keyDown(Key::Tab)) move = static_cast<int>(input.key(Key::Shift) ? Move::Previous : Move::Next);
    if (arrowsFree) {
        if (input.keyDown(Key::Up) || input.padButtonDown(PadButton::DPadUp)) move = static_cast<int>(Move::Up);
        if (input.keyDown(Key::Down) || input.padButtonDown(PadButton::DPadDown)) move = static_cast<int>(Move::Down);
        if (input.keyDown(Key::Left) || input.padButtonDown(PadButton::DPadLeft)) move = static_cast<int>(Move::Left);
        if (input.keyDown(Key::Right) || input.padButtonDown(PadButton::DPadRight)) move = static_cast<int>(Move::Right);
    }
    const bool activate = input.keyDown(Key::Enter) || input.keyDown(Key::Space) || input.padButtonDown(PadButton::A);
    const bool pause = input.keyDown(Key::P) || input.padButtonDown(PadButton::Start);
    const bool back = input.backPressed();
    // A screen that came up while the focus shows gets its focus at once.
    if (visible_ && !stillValid()) focusDefault();
    if (move < 0 && !activate && !pause && !back) return;

    if (pause) {
        for (const std::string& name : pauseButtonNames)
            if (press(name)) break;
    }
    if (!visible_) {
        // The first key after a touch only shows where the focus is.
        visible_ = true;
        if (!stillValid()) focusDefault();
        return;
    }
    if (move >= 0) this->move(static_cast<Move>(move));
    if (activate) pressFocused();
}

void Focus::drawRing(engine::DrawList2D& list) {
    // The frame's update placed the focus; drawing changes nothing, so a run looks the same
    // to the game with or without a window.
    if (!visible_ || !stillValid()) return;
    UIRoot* root = focused_->widget()->root();
    if (!root) return;
    const float s = root->scale();
    const Rect r = focused_->widget()->screenRect();
    const Vec2 uv = Kit::get().atlas().whiteUv;
    const engine::TextureId tex = Kit::get().atlas().texture;
    // A light band inside a dark one reads on light and dark buttons alike.
    auto frame = [&](float gap, float width, Color c) {
        const float x0 = r.x - gap - width, y0 = r.y - gap - width;
        const float w = r.width + 2 * (gap + width), h = r.height + 2 * (gap + width);
        list.addQuad({x0, y0, w, width}, uv, uv, c, tex);
        list.addQuad({x0, y0 + h - width, w, width}, uv, uv, c, tex);
        list.addQuad({x0, y0 + width, width, h - 2 * width}, uv, uv, c, tex);
        list.addQuad({x0 + w - width, y0 + width, width, h - 2 * width}, uv, uv, c, tex);
    };
    frame(4 * s, 18 * s, Color(0.05f, 0.08f, 0.2f, 0.95f));
    frame(10 * s, 10 * s, Color(1.0f, 0.86f, 0.1f, 1));
}

}  // namespace ui
