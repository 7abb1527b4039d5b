/*
 * Checks that an event calls its handlers in the order they subscribed, and that the handler list
 * may change while a raise walks it. Subscribe hands back a connection that owns the subscription:
 * resetting it, overwriting it or leaving its scope removes that one handler, while moving it
 * passes the ownership on. Handlers append a name and the raised value to a log, so the tests can
 * compare the exact sequence of calls. The later tests unsubscribe, subscribe, clear, raise again
 * or destroy the event from inside a running handler.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// The pointers are borrowed, so what they name must outlive the raises that use them. RemoveOther
// needs otherConnection, and AddOther needs event, other and kept; members left out of the braces
// stay null.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    Connection* otherConnection = nullptr;
    Connections* kept = nullptr;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void RemoveOther(int) { otherConnection->Reset(); }
    // The new connection is stored in kept because a discarded one would end at once and take the
    // handler off again.
    void AddOther(int) { *kept += event->Subscribe(other, &Listener::OnValue); }
};

TEST(EventTest, SubscribedTwiceRunsTwiceAndOneUnsubscribeLeavesOne) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"};
    Connection first = e.Subscribe(&a, &Listener::OnValue);
    Connection second = e.Subscribe(&a, &Listener::OnValue);
    e.Invoke(1);
    second.Reset();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST(EventTest, RaiseWalksTheListAsItWasWhenItBegan) {
    std::vector<std::string> log;
    Event<int> e;
    Connections kept;
    Connection removedConnection;
    Listener removed{&log, "removed"};
    Listener added{&log, "added"};
    // The remover holds the address of removedConnection, so it sees the subscription that is
    // assigned there later.
    Listener remover{&log, "remover", &e, &removed, &removedConnection};
    Listener adder{&log, "adder", &e, &added, nullptr, &kept};
    Connection removerConnection = e.Subscribe(&remover, &Listener::RemoveOther);
    Connection adderConnection = e.Subscribe(&adder, &Listener::AddOther);
    removedConnection = e.Subscribe(&removed, &Listener::OnValue);
    e.Invoke(1);
    // A handler disconnected during the raise is not called later in it; one added waits.
    EXPECT_EQ(log, (std::vector<std::string>{}));
    log.clear();
    // Keeps the adder from subscribing added once more in the next raise. The subscription it
    // already made is held by kept and stays.
    adderConnection.Reset();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"added2"}));
}

TEST(EventTest, EachConnectionRemovesOnlyItsOwnHandler) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    Connection ca = e.Subscribe(&a, &Listener::OnValue);
    Connection cb = e.Subscribe(&b, &Listener::OnValue);
    ca.Reset();
    ca.Reset();  // nothing left of a: no effect
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
    cb.Reset();
    EXPECT_TRUE(e.empty());
    e.Invoke(4);  // nobody listens: nothing happens
}

TEST(EventTest, ConnectionsEndWithTheirScopeAndMoveWithoutEnding) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"};
    Connection outer;
    {
        Connection inner = e.Subscribe(&a, &Listener::OnValue);
        Connection scoped = e.Subscribe([&log](int v) { log.push_back("lambda" + std::to_string(v)); });
        e.Invoke(1);
        // The subscription now belongs to outer, so the closing brace ends only the lambda's.
        outer = std::move(inner);
    }
    EXPECT_TRUE(outer.connected());
    e.Invoke(2);
    outer = Connection{};  // reassigned: the old one ends
    EXPECT_TRUE(e.empty());
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "lambda1", "a2"}));
}

TEST(EventTest, AnEventThatDiesFirstLeavesItsConnectionsDisconnected) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Connection kept;
    Connections bag;
    {
        // The connections live outside this scope, so the event dies while they still refer to it.
        Event<int> e;
        kept = e.Subscribe(&a, &Listener::OnValue);
        bag += e.Subscribe(&a, &Listener::OnValue);
        e.Invoke(1);
    }
    EXPECT_FALSE(kept.connected());
    kept.Reset();  // the event is gone: nothing to reach
    bag.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1"}));
}

TEST(EventTest, ClearDisconnectsEveryHandlerAndRaisingItselfGoesOn) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"};
    Connection first = e.Subscribe([&e](int) { e.Clear(); });
    Connection second = e.Subscribe(&a, &Listener::OnValue);
    e.Invoke(1);  // cleared by its first handler: the second is not called
    EXPECT_FALSE(second.connected());
    EXPECT_TRUE(e.empty());
    EXPECT_TRUE(log.empty());
}

TEST(EventTest, ARaiseInsideARaiseKeepsOrderAndRemovalsHoldUntilBothEnd) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, c{&log, "c"};
    Connection ca, cc;
    Connection nested = e.Subscribe([&](int v) {
        log.push_back("n" + std::to_string(v));
        if (v == 1) {
            // The outer raise has not reached a yet, so both walks skip it. The log becomes n1,
            // then n2 and c2 from the inner raise, then c1 when the outer one carries on.
            ca.Reset();
            e.Invoke(2);  // a is gone for the inner raise too; c runs in it first
        }
    });
    ca = e.Subscribe(&a, &Listener::OnValue);
    cc = e.Subscribe(&c, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"n1", "n2", "c2", "c1"}));
    EXPECT_EQ(e.size(), 2u);
    log.clear();
    Connection late = e.Subscribe(&a, &Listener::OnValue);  // after the compaction, at the end
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"n3", "c3", "a3"}));
}

TEST(EventTest, AnEventDestroyedByItsOwnHandlerStopsTheRaise) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    auto e = std::make_unique<Event<int>>();
    Connection first = e->Subscribe([&](int v) {
        log.push_back("first" + std::to_string(v));
        if (v == 1) e->Invoke(2);
        // The inner call destroys the event, and the outer call then gets here with e already
        // null, where reset does nothing. It still reads its captured reference, so the running
        // callable has to outlive the event.
        e.reset();
    });
    Connection second = e->Subscribe(&a, &Listener::OnValue);
    e->Invoke(1);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "first2"}));
    EXPECT_FALSE(first.connected());
    EXPECT_FALSE(second.connected());
}

}  // namespace
}  // namespace Duskreach::Engine
