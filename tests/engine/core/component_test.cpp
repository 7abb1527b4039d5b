#include "engine/core/component.h"

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

Event<int> g_pulse;

// Listens while enabled, like a game component: subscribes in OnEnable and never unsubscribes.
// Its heap tag turns a call after destruction into a use of freed memory that the sanitizer sees.
class Ear : public Component {
public:
    Ear(std::vector<std::string>* log, std::string id) : log_(log), id_(std::make_unique<std::string>(std::move(id))) {}
    std::function<void()> onHear;

protected:
    void OnCreate() override { Keep(g_pulse.Subscribe(this, &Ear::HearAlways)); }
    void OnEnable() override { Keep(g_pulse.Subscribe(this, &Ear::Hear)); }

private:
    void Hear(int v) {
        log_->push_back(*id_ + std::to_string(v));
        if (onHear) onHear();
    }
    void HearAlways(int v) { log_->push_back(*id_ + "/always" + std::to_string(v)); }

    std::vector<std::string>* log_;
    std::unique_ptr<std::string> id_;
};

class ComponentConnectionsTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(g_pulse.empty()) << "every connection ended with its component"; }
    std::vector<std::string> log;
};

TEST_F(ComponentConnectionsTest, EnabledConnectionsEndOnDisableCreatedOnesOnDestroy) {
    World world;
    Object& o = world.CreateObject("a");
    o.AddComponent<Ear>(&log, "a");
    g_pulse.Invoke(1);
    o.SetActive(false);
    g_pulse.Invoke(2);
    o.SetActive(true);  // enabled again: subscribed once more, after the create-time handler
    g_pulse.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a/always1", "a1", "a/always2", "a/always3", "a3"}));
    world.Destroy(o);
    world.Step(0.f);
    log.clear();
    g_pulse.Invoke(4);
    EXPECT_TRUE(log.empty());
}

TEST_F(ComponentConnectionsTest, AComponentDestroyedMidRaiseIsNotCalledAfterwards) {
    World world;
    Object& first = world.CreateObject("first");
    Object& doomed = world.CreateObject("doomed");
    Ear& killer = first.AddComponent<Ear>(&log, "first");
    doomed.AddComponent<Ear>(&log, "doomed");
    // The survivor tears the scene down, freeing the later listener in the middle of the raise.
    world.DontDestroyOnLoad(first);
    killer.onHear = [&world] { world.DestroySceneObjects(); };
    g_pulse.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first/always1", "first1"}));
    log.clear();
    killer.onHear = nullptr;
    g_pulse.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first/always2", "first2"}));
}

TEST_F(ComponentConnectionsTest, AComponentDisabledMidRaiseIsNotCalledAfterwards) {
    World world;
    Object& first = world.CreateObject("first");
    Object& later = world.CreateObject("later");
    Ear& switcher = first.AddComponent<Ear>(&log, "first");
    later.AddComponent<Ear>(&log, "later");
    switcher.onHear = [&later] { later.SetActive(false); };
    g_pulse.Invoke(1);
    // Its create-time handler still hears the rest of the raise; its enabled one does not.
    EXPECT_EQ(log, (std::vector<std::string>{"first/always1", "first1", "later/always1"}));
    switcher.onHear = nullptr;
}

TEST_F(ComponentConnectionsTest, AnEventThatDiesBeforeItsComponentsLeavesNothingBehind) {
    World world;
    auto local = std::make_unique<Event<int>>();
    struct Holder : Component {
        Event<int>* event = nullptr;
        int heard = 0;
        void OnEnable() override { Keep(event->Subscribe([this](int) { ++heard; })); }
    };
    Object& o = world.CreateObject("h", nullptr, false);
    Holder& h = o.AddComponent<Holder>();
    h.event = local.get();
    o.SetActive(true);
    local->Invoke(1);
    local.reset();
    o.SetActive(false);  // its connection ends after its event: nothing to reach
    EXPECT_EQ(h.heard, 1);
    world.Destroy(o);
    world.Step(0.f);
}

}  // namespace
}  // namespace Duskreach::Engine
