/*
 * Connects components to boost events: BoostListener passes each boostActivated on to its
 * subclass, and BoostLabel rewrites its text on stockCountChanged.
 */
#include "scoring/boost_listener.h"

#include "platform/ui/label.h"
#include "scoring/boost.h"
#include "scoring/boosts.h"

namespace slopes {

void BoostListener::awake() {
    Boost::boostActivated.remove(this, &BoostListener::dispatch);
    Boost::boostActivated.add(this, &BoostListener::dispatch);
}

void BoostListener::onDestroy() { Boost::boostActivated.remove(this, &BoostListener::dispatch); }

BoostListener::~BoostListener() { Boost::boostActivated.remove(this, &BoostListener::dispatch); }

void BoostLabel::setUp() {
    if (!boost) return;
    boost->stockCountChanged.remove(this, &BoostLabel::refresh);
    boost->stockCountChanged.add(this, &BoostLabel::refresh);
    refresh();
}

void BoostLabel::refresh() {
    if (boost && countLabel) countLabel->setText(prefix + std::to_string(boost->inStockCount()));
}

void BoostLabel::onDestroy() {
    // The boost may have been destroyed before its label, so the pointer is looked up among the
    // live boosts before it is followed.
    if (Boosts::isLive(boost)) boost->stockCountChanged.remove(this, &BoostLabel::refresh);
    boost = nullptr;
}

BoostLabel::~BoostLabel() { onDestroy(); }

}  // namespace slopes
