/*
 * Pins down how Event<int> keeps and calls its handlers: in the order added, told apart by owner
 * and handler together, and from the list as it stood when the raise began, even if a handler
 * changes it. The handlers of Listener write "name:value" to the shared list heard, which the
 * fixture clears before each test, so one comparison shows who ran, with what value and in which
 * order.
 */
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;

namespace {

std::vector<std::string> heard;

// The test sets the pointers before raising: onValue needs neither, removeSelf needs event,
// reRaise needs it for values below 2, and removeOther and addOther need both.
struct Listener {
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    void onValue(int v) { heard.push_back(name + ":" + std::to_string(v)); }
    void removeOther(int v) {
        heard.push_back(name + ":" + std::to_string(v));
        event->remove(other, &Listener::onValue);
    }
    void addOther(int v) {
        heard.push_back(name + ":" + std::to_string(v));
        event->add(other, &Listener::onValue);
    }
    void removeSelf(int v) {
        heard.push_back(name + ":" + std::to_string(v));
        event->remove(this, &Listener::removeSelf);
    }
    void reRaise(int v) {
        heard.push_back(name + ":" + std::to_string(v));
        if (v < 2) event->invoke(v + 1);
    }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
    Event<int> ev;
};

TEST_F(EventTest, RaisingWithNoHandlersDoesNothing) {
    ev.invoke(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(ev.empty());
}

TEST_F(EventTest, HandlersRunInTheOrderAdded) {
    Listener a{"a"}, b{"b"};
    ev.add(&a, &Listener::onValue);
    ev.add(&b, &Listener::onValue);
    ev(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:7", "b:7"}));
}

TEST_F(EventTest, RemovalIsByOwnerAndHandler) {
    Listener a{"a"}, b{"b"};
    ev.add(&a, &Listener::onValue);
    ev.add(&b, &Listener::onValue);
    ev.add(&a, &Listener::reRaise);
    ev.remove(&a, &Listener::onValue);  // b's onValue and a's other handler stay
    ev.remove(&b, &Listener::reRaise);  // never added: no effect
    a.event = &ev;
    ev(5);
    // With a's first handler gone, b moves to the front. Since 5 is not below 2, reRaise records
    // it and raises nothing further.
    EXPECT_EQ(heard, (std::vector<std::string>{"b:5", "a:5"}));
    // Remove-before-add never doubles a handler.
    ev.remove(&b, &Listener::onValue);
    ev.add(&b, &Listener::onValue);
    ev.remove(&b, &Listener::onValue);
    ev.add(&b, &Listener::onValue);
    EXPECT_EQ(ev.size(), 2u);
    // Drops whatever a still has registered, here reRaise, without naming the handler.
    ev.removeOwner(&a);
    EXPECT_EQ(ev.size(), 1u);
}

TEST_F(EventTest, LambdasAreIdentifiedByOwnerAndType) {
    int owner1 = 0, owner2 = 0;
    static int calls;
    // The static lets bump count without a capture. It is zeroed by hand because its value would
    // carry over if the test ran again in the same process.
    calls = 0;
    auto bump = [](int) { ++calls; };  // no captures: its one byte is indeterminate
    ev.add(&owner1, bump);
    ev.add(&owner2, bump);
    ev(0);
    EXPECT_EQ(calls, 2);
    // Comparing the raw bytes of two capture-free lambdas could call equal handlers different, so
    // removal must not depend on that byte.
    ev.remove(&owner1, bump);
    ev(0);
    EXPECT_EQ(calls, 3);
    // A copy of the lambda is the same handler.
    auto copy = bump;
    ev.remove(&owner2, copy);
    EXPECT_TRUE(ev.empty());

    int total = 0;
    int* sink = &total;
    auto add = [sink](int v) { *sink += v; };
    ev.add(&owner1, add);
    ev(4);
    EXPECT_EQ(total, 4);
    ev.remove(&owner1, add);
    EXPECT_TRUE(ev.empty());
}

TEST_F(EventTest, HandlerRemovedDuringDispatchStillRunsThisTime) {
    Listener a{"a"}, b{"b"};
    a.event = &ev;
    a.other = &b;
    ev.add(&a, &Listener::removeOther);
    ev.add(&b, &Listener::onValue);
    // b is taken out while this raise is under way and still hears 1; the next raise no longer
    // reaches it.
    ev(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1"}));
    heard.clear();
    ev(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2"}));
}

TEST_F(EventTest, HandlerAddedDuringDispatchRunsNextTime) {
    Listener a{"a"}, b{"b"};
    a.event = &ev;
    a.other = &b;
    ev.add(&a, &Listener::addOther);
    ev(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1"}));
    heard.clear();
    // addOther runs again here, but whatever it adds comes too late for this raise, so b:2 appears
    // once.
    ev(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(EventTest, HandlerRemovingItselfRunsOnce) {
    Listener a{"a"};
    a.event = &ev;
    ev.add(&a, &Listener::removeSelf);
    // The handler removes its own entry while it is running, so the call must not depend on that
    // entry still being in the list.
    ev(1);
    ev(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventTest, NestedDispatchSeesItsOwnSnapshot) {
    Listener a{"a"}, b{"b"};
    a.event = &ev;
    ev.add(&a, &Listener::reRaise);
    ev.add(&b, &Listener::onValue);
    ev(0);
    // Depth first: the inner raises finish before the outer one reaches b.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:0", "a:1", "a:2", "b:2", "b:1", "b:0"}));
}

}  // namespace
