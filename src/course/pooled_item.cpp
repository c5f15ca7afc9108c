/*
 * Switches a pooled object between in use and given back: activate turns it on, dispose turns it
 * off and returns it to its pooler, or destroys it.
 */
#include "course/pooled_item.h"

#include "course/level.h"
#include "course/object_pooler.h"
#include "platform/engine/world.h"

namespace slopes {

PooledItem::~PooledItem() {
    // The engine tears worlds down without disable callbacks; never leave a dangling handler.
    Level::levelReset.remove(this, &PooledItem::dispose);
}

void PooledItem::setupListeners() {
    Level::levelReset.remove(this, &PooledItem::dispose);
    Level::levelReset.add(this, &PooledItem::dispose);
}

void PooledItem::removeListeners() { Level::levelReset.remove(this, &PooledItem::dispose); }

void PooledItem::activate() {
    isActive = true;
    gameObject().setActive(true);
}

void PooledItem::dispose() {
    if (!isActive) return;
    // Cleared before the hand-over, so a dispose that comes back in from there stops at the check
    // above.
    isActive = false;
    if (m_pooler) {
        gameObject().setActive(false);
        m_pooler->returnToPool(this);
    } else {
        removeListeners();
        world().destroy(&gameObject());
    }
}

}  // namespace slopes
