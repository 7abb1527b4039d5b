#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void RemoveOther(int) { event->Unsubscribe(other, &Listener::OnValue); }
    void AddOther(int) { event->Subscribe(other, &Listener::OnValue); }
};

TEST(EventTest, SubscribedTwiceRunsTwiceAndOneUnsubscribeLeavesOne) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Invoke(1);
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST(EventTest, RaiseWalksTheListAsItWasWhenItBegan) {
    std::vector<std::string> log;
    Event<int> e;
    Listener removed{&log, "removed"};
    Listener added{&log, "added"};
    Listener remover{&log, "remover", &e, &removed};
    Listener adder{&log, "adder", &e, &added};
    e.Subscribe(&remover, &Listener::RemoveOther);
    e.Subscribe(&adder, &Listener::AddOther);
    e.Subscribe(&removed, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"removed1"}));
    log.clear();
    e.Unsubscribe(&adder, &Listener::AddOther);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"added2"}));
}

TEST(EventTest, EqualityIsOwnerAndMethod) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnValue);  // nothing left of a: no effect
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
    e.UnsubscribeAll(&b);
    EXPECT_TRUE(e.empty());
    e.Invoke(4);  // nobody listens: nothing happens
}

}  // namespace
}  // namespace Duskreach::Engine
