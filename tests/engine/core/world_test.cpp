/*
 * Checks how a world runs its objects and components from creation to destruction. Create and
 * enable hooks run straight away on an active object, whereas Step runs the start, fixed, tick and
 * late hooks and carries out waiting destructions at its end. Recorder components write their id
 * and the hook's name through g_log into the fixture's log, which the tests clear between steps to
 * see one step alone. The other tests cover copies, component lookup, transforms, time scale and
 * scene changes on the same world.
 */
#include "engine/core/world.h"

#include "engine/core/assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// Points at the running fixture's log and is null outside it, so the components check it before
// writing.
std::vector<std::string>* g_log = nullptr;

// Writes one entry, such as a:tick, for each hook that reaches it, so the order in the log is the
// order of the calls.
class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    std::string id_;
    int ticks = 0;

protected:
    void Note(const char* hook) {
        if (g_log) g_log->push_back(id_ + ":" + hook);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void Tick() override { ++ticks; Note("tick"); }
    void LateTick() override { Note("late"); }
    void FixedTick() override { Note("fixed"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // Runs before the members are destroyed, so hooks called while the world is torn down write
    // nothing.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    World world;
};

TEST_F(WorldTest, OneObjectRunsItsHooksInOrder) {
    Object& o = world.CreateObject("a");
    o.AddComponent<Recorder>("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:fixed", "a:tick", "a:late"}));
    log.clear();
    world.Destroy(o);
    EXPECT_TRUE(log.empty()) << "destroy waits for the end of the frame";
    // A step of zero length still does the work at the end of a frame, so tests can use it to
    // finish a destruction without moving time on.
    world.Step(0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"})) << "a doomed object ticks no more";
}

// Only the tick hooks a component overrides are visited, in object creation order and then
// component order, whatever order the components were added, enabled or disabled in.
class TickOnly : public Component {
public:
    // With a single hook overridden, it should appear in the tick pass and in no other.
    explicit TickOnly(std::string id) : id_(std::move(id)) {}

protected:
    void Tick() override {
        if (g_log) g_log->push_back(id_ + ":tick");
    }

private:
    std::string id_;
};

class NoTicks : public Component {};

TEST_F(WorldTest, TickHooksRunInObjectThenComponentOrder) {
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    b.AddComponent<TickOnly>("b1");
    // Puts b1 into the walk before a1 exists, so a1 then has to be inserted ahead of it rather
    // than appended.
    world.Step(0.02f);
    auto& a1 = a.AddComponent<TickOnly>("a1");  // added later to an older object: still first
    a.AddComponent<NoTicks>();
    b.AddComponent<Recorder>("b2");
    auto& b3 = b.AddComponent<TickOnly>("b3");
    // Lets the start hook of b2 run here, so that the step after the clear shows only the
    // repeating hooks.
    world.Step(0.02f);
    log.clear();
    world.Step(0.02f);
    // Each pass goes over the whole world before the next begins: fixed, then tick, then late.
    // NoTicks on a leaves no trace.
    EXPECT_EQ(log, (std::vector<std::string>{"b2:fixed", "a1:tick", "b1:tick", "b2:tick", "b3:tick", "b2:late"}));

    a1.SetEnabled(false);
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b2:fixed", "b1:tick", "b2:tick", "b3:tick", "b2:late"}));
    a1.SetEnabled(true);
    // b3 is removed at the end of the next step, so the order is only checked on the step after
    // that.
    world.Destroy(b3);
    world.Step(0.02f);
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b2:fixed", "a1:tick", "b1:tick", "b2:tick", "b2:late"}));

    // Objects destroyed (their components with them) leave no trace in the order.
    world.Destroy(a);
    // Created while a is still waiting to be removed, so the order has to absorb a removal at the
    // front and an addition at the end in one step.
    Object& c = world.CreateObject("c");
    c.AddComponent<TickOnly>("c1");
    world.Step(0.02f);
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b2:fixed", "b1:tick", "b2:tick", "c1:tick", "b2:late"}));
}

// A switched-off component leaves the walks and rejoins in its place, once, when switched on;
// switched off and on again before a walk reaches it, it is still visited in that walk.
class Toggler : public Component {
public:
    // Must be set before the first step, since Tick uses it without a check.
    Component* target = nullptr;

protected:
    void Tick() override {
        if (g_log) g_log->push_back("toggle:tick");
        target->SetEnabled(false);
        target->SetEnabled(true);
    }
};

TEST_F(WorldTest, ASwitchedOffComponentRejoinsTheWalksInItsPlace) {
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    auto& toggler = a.AddComponent<Toggler>();
    auto& b1 = b.AddComponent<TickOnly>("b1");
    b.AddComponent<TickOnly>("b2");
    // b1 comes after the toggler in the walk, so it is switched off and on again before its own
    // turn.
    toggler.target = &b1;
    world.Step(0.02f);
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"toggle:tick", "b1:tick", "b2:tick"}));

    // From here on only the test switches b1, so whole steps can pass while it is off.
    toggler.SetEnabled(false);
    // Several rounds are needed to show that a rejoin does not add a further entry: if old ones
    // stayed behind, b1 would tick more than once.
    for (int off = 0; off < 3; ++off) {
        b1.SetEnabled(false);
        world.Step(0.02f);  // the walks drop it
        b1.SetEnabled(true);
    }
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b1:tick", "b2:tick"})) << "listed once, in its place";
    // Its dropped place and its new one share a key: destroying it must find the live one.
    b1.SetEnabled(false);
    world.Step(0.02f);
    b1.SetEnabled(true);
    // If the destruction removed the stale entry instead of the live one, the walk would still
    // reach b1 after it is gone.
    world.Destroy(b1);
    world.Step(0.02f);
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b2:tick"}));
}

// A pool hands an object out again renewed: it is visited after everything made before, as a new
// copy would be, its subtree in its own order, and one renewed mid-walk waits for the next walk.
TEST_F(WorldTest, ARenewedObjectIsVisitedAsANewOneInItsOwnOrder) {
    Object& a = world.CreateObject("a");
    a.AddComponent<TickOnly>("a1");
    Object& child = world.CreateObject("a.child", &a);
    child.AddComponent<TickOnly>("child");
    // All components of an object come before those of its children, so a2 is visited ahead of
    // child although it was attached later.
    a.AddComponent<TickOnly>("a2");  // attached after the child was made: still before it
    Object& b = world.CreateObject("b");
    b.AddComponent<TickOnly>("b");
    world.Step(0.02f);
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1:tick", "a2:tick", "child:tick", "b:tick"}));

    // The object has to be inactive while it is renewed, since renewing a live one is an assertion
    // failure.
    a.SetActive(false);
    world.Renew(a);
    a.SetActive(true);
    log.clear();
    world.Step(0.02f);
    // The whole subtree moves behind b and keeps its inner order of a1, a2, child.
    EXPECT_EQ(log, (std::vector<std::string>{"b:tick", "a1:tick", "a2:tick", "child:tick"}));

    // Visited, then renewed and back on later in the same walk: not visited twice in it.
    struct Recycler : Component {
        Object* target = nullptr;
        void Tick() override {
            // The first step runs with no target, so that c has joined the walk before it recycles
            // anything.
            if (!target) return;
            target->SetActive(false);
            World::Current().Renew(*target);
            target->SetActive(true);
            // Cleared so that the recycling happens in one step only; otherwise each step would
            // renew the object again.
            target = nullptr;
        }
    };
    // Created after a was renewed, so the walk reaches it last, when a and its child have already
    // ticked.
    Object& c = world.CreateObject("c");
    auto& recycler = c.AddComponent<Recycler>();
    world.Step(0.02f);
    recycler.target = &a;
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:tick", "a1:tick", "a2:tick", "child:tick"}));
    log.clear();
    world.Step(0.02f);
    // The recycler writes nothing, so the log looks the same as before although a now comes after
    // c.
    EXPECT_EQ(log, (std::vector<std::string>{"b:tick", "a1:tick", "a2:tick", "child:tick"})) << "after c now";
}

TEST_F(WorldTest, ParentDisableReachesChildrenAndReEnableSkipsSecondStart) {
    Object& parent = world.CreateObject("p");
    Object& child = world.CreateObject("c", &parent);
    parent.AddComponent<Recorder>("p");
    child.AddComponent<Recorder>("c");
    world.Step(0.01f);
    log.clear();

    parent.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "c:disable"}));
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    log.clear();
    world.Step(0.01f);
    EXPECT_TRUE(log.empty()) << "inactive objects do not tick";

    // Switched off while it is already inactive through its parent, so no disable hook runs a
    // second time. It also keeps the parent's return from enabling it.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable"}));
    log.clear();
    child.SetActive(true);
    world.Step(0.01f);
    // There is no c:start or p:start: both ran in the first step, and enabling again does not
    // repeat them.
    EXPECT_EQ(log, (std::vector<std::string>{"c:enable", "p:tick", "c:tick", "p:late", "c:late"}));
}

TEST_F(WorldTest, DestroyingAParentMidFrameTakesTheSubtreeAtTheEnd) {
    class Killer : public Component {
    public:
        Object* victim = nullptr;
        void Tick() override {
            if (victim) world().Destroy(*victim);
            // The victim is gone after this step, so the pointer must not be used in a later tick.
            victim = nullptr;
        }
        World& world() { return object().world(); }
    };
    Object& parent = world.CreateObject("p");
    Object& child = world.CreateObject("c", &parent);
    parent.AddComponent<Recorder>("p");
    auto& rec = child.AddComponent<Recorder>("c");
    // Created last, so the parent and child have already ticked when the destruction is asked for.
    Object& killer = world.CreateObject("k");
    killer.AddComponent<Killer>().victim = &parent;
    Handle<Object> parentHandle(parent);
    Handle<Recorder> childRec(rec);
    world.Step(0.f);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childRec);
    // Only the killer is left; the child went with its parent.
    EXPECT_EQ(world.objectCount(), 1u);
    // The subtree still ticked this frame, then went in disable-then-destroy order.
    std::vector<std::string> tail(log.end() - 4, log.end());
    // Both objects are disabled before either is destroyed, so a disable hook can still reach the
    // rest of the subtree.
    EXPECT_EQ(tail, (std::vector<std::string>{"p:disable", "c:disable", "p:destroy", "c:destroy"}));
}

TEST_F(WorldTest, InstantiateInactiveCreatesEverythingFirstAndEnablesOnActivation) {
    // The builder receives the new root and adds its components and children to it. The child
    // finds its world through the root, so the recipe is not tied to one world.
    ObjectTemplate recipe{"t", [](Object& root) {
                              root.AddComponent<Recorder>("root");
                              Object& child = root.world().CreateObject("child", &root);
                              child.AddComponent<Recorder>("child");
                          }};
    Object& anchor = world.CreateObject("anchor");
    // The last argument leaves the new object inactive, so enabling waits for SetActive although
    // anchor is active.
    Object& o = world.Instantiate(recipe, &anchor, false);
    EXPECT_EQ(log, (std::vector<std::string>{"root:create", "child:create"}));
    EXPECT_EQ(o.parent(), &anchor);
    log.clear();
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"root:enable", "child:enable"}));
    log.clear();
    world.Step(0.f);
    // Start hooks wait for the next step and run for both objects before anything else is logged.
    EXPECT_EQ(log[0], "root:start");
    EXPECT_EQ(log[1], "child:start");
}

TEST_F(WorldTest, ActiveInstantiateCreatesAllBeforeEnablingAny) {
    ObjectTemplate recipe{"t", [](Object& root) {
                              root.AddComponent<Recorder>("a");
                              root.AddComponent<Recorder>("b");
                          }};
    world.Instantiate(recipe);
    // Adding components directly to an active object would give create and enable for a before b
    // exists. Building from a template holds enabling back, so a's enable hook can already find b.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable"}));
}

// The base class takes the component's own type, which lets Instantiate copy a live one together
// with its value.
class Counter : public CloneableComponent<Counter> {
public:
    int value = 0;
};

TEST_F(WorldTest, InstantiateCopiesALiveObjectWithCloneableComponents) {
    Object& original = world.CreateObject("orig");
    original.SetTag("Enemy");
    original.SetLocalPosition({2.f, 3.f});
    original.AddComponent<Counter>().value = 7;
    world.CreateObject("kid", &original).AddComponent<Counter>().value = 9;
    Object& copy = world.Instantiate(original);
    EXPECT_EQ(copy.name(), "orig(Clone)");
    EXPECT_TRUE(copy.CompareTag("Enemy"));
    EXPECT_EQ(copy.GetComponent<Counter>()->value, 7);
    ASSERT_EQ(copy.children().size(), 1u);
    // Children are copied along with their components, and the value 9 shows that it is the kid's
    // state and not a fresh default of 0.
    EXPECT_EQ(copy.children()[0]->GetComponent<Counter>()->value, 9);
    EXPECT_NE(copy.GetComponent<Counter>(), original.GetComponent<Counter>());
}

TEST_F(WorldTest, DestroyedComponentHandleTestsAsNoneAndObjectLives) {
    Object& o = world.CreateObject("a");
    auto& rec = o.AddComponent<Recorder>("a");
    Handle<Recorder> h(rec);
    Handle<Object> oh(o);
    world.Destroy(rec);
    // Destruction only takes effect when the step ends, so the handle stays valid until then.
    EXPECT_TRUE(h);
    world.Step(0.f);
    EXPECT_FALSE(h);
    EXPECT_TRUE(oh);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
}

TEST_F(WorldTest, FixedStepsFollowScaledTime) {
    Object& o = world.CreateObject("a");
    o.AddComponent<Recorder>("a");
    // Gets the start hook out of the way without moving time on, so that the count begins from
    // zero.
    world.Step(0.f);
    log.clear();
    world.StepFrames(5, 0.01f);  // 0.05 s: two fixed steps
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:fixed"), 2);
    log.clear();
    Time::SetTimeScale(0.f);
    // At normal speed these ten frames would cover 0.2 seconds and bring fixed ticks. With a scale
    // of 0 no scaled time passes, so none are due.
    world.StepFrames(10, 0.02f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:fixed"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:tick"), 10) << "ticks go on while paused";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
}

// An interface that is no component itself, to show that lookup also works by a type unrelated to
// Component.
class Marker {
public:
    virtual ~Marker() = default;
};
class Marked : public Component, public Marker {};

TEST_F(WorldTest, LooksComponentsUpByTypeInterfaceAndRegisteredName) {
    Object& root = world.CreateObject("root");
    Object& mid = world.CreateObject("mid", &root);
    Object& leaf = world.CreateObject("leaf", &mid);
    root.AddComponent<Marked>();
    leaf.AddComponent<Counter>();
    // The search climbs two levels, from leaf past mid to root.
    EXPECT_NE(leaf.GetComponentInParent<Marker>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Counter>(), nullptr);
    // The only direct child is mid, which has no Counter; the one on leaf is a level too deep.
    EXPECT_EQ(root.GetComponentInDirectChildren<Counter>(), nullptr);
    // Switching mid off hides leaf too, so the plain search finds nothing and only the one that
    // includes inactive objects does.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Counter>(true), nullptr);
    // Lookup by name needs the type registered under that name first; an unknown name gives null.
    ComponentTypes::Register<Counter>("Counter");
    EXPECT_EQ(leaf.GetComponentByTypeName("Counter"), leaf.GetComponent<Counter>());
    EXPECT_EQ(leaf.GetComponentByTypeName("Nope"), nullptr);
}

TEST_F(WorldTest, ChildTransformFollowsParent) {
    Object& parent = world.CreateObject("p");
    Object& child = world.CreateObject("c", &parent);
    parent.SetLocalPosition({10.f, 0.f});
    parent.SetLocalRotationZ(90.f);
    child.SetLocalPosition({1.f, 0.f});
    // The parent's quarter turn takes the child's local (1, 0) to (0, 1), and adding the parent's
    // (10, 0) gives (10, 1).
    EXPECT_NEAR(child.position().x, 10.f, 1e-5f);
    EXPECT_NEAR(child.position().y, 1.f, 1e-5f);
    child.SetParent(nullptr);
    // Without a parent, local and world position are the same, so the local one has to be
    // rewritten to keep the child in place.
    EXPECT_NEAR(child.localPosition().y, 1.f, 1e-5f) << "world position stays";
    EXPECT_TRUE(child.HasNoParent());
}

TEST_F(WorldTest, SceneLoadDestroysAllButSurvivors) {
    int loaded = 0;
    world.scenes().Register("A", [](World& w) { w.CreateObject("inA"); });
    world.scenes().Register("B", [](World& w) { w.CreateObject("inB"); });
    world.scenes().AddLoadedListener([&](const std::string&) { ++loaded; });
    world.scenes().Load("A");
    Object& keeper = world.CreateObject("keeper");
    // Only the marked object survives the change of scene; inA was made by scene A and goes with
    // it.
    world.DontDestroyOnLoad(keeper);
    auto op = world.scenes().LoadAsync("B");
    std::vector<float> progress;
    // The load moves forward only when the world steps, so the loop has to step it until it
    // reports done, which takes four steps here.
    while (!op->isDone()) {
        world.Step(0.016f);
        progress.push_back(op->progress());
    }
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-6f);
    EXPECT_EQ(progress[3], 1.f);
    EXPECT_EQ(world.scenes().activeSceneName(), "B");
    EXPECT_EQ(world.Find("inA"), nullptr);
    EXPECT_NE(world.Find("inB"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    // The listener ran once for A and once for B.
    EXPECT_EQ(loaded, 2);
    // An unknown name still returns an operation, which reports the failure, so a caller checks
    // failed and not a null pointer.
    EXPECT_TRUE(world.scenes().LoadAsync("Missing")->failed());
}

#if DUSKREACH_ASSERTS_ENABLED
TEST(WorldDeathTest, AnObjectOfAnotherWorldIsAProgrammerError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World first;
    // Both worlds are alive here, so the object is a valid one that merely belongs elsewhere, and
    // the check has to compare owners.
    Object& theirs = first.CreateObject("theirs");
    World second;
    EXPECT_DEATH(second.Destroy(theirs), "another world");
    EXPECT_DEATH(second.CreateObject("child", &theirs), "another world");
}

TEST(WorldDeathTest, RenewingALiveObjectIsAProgrammerError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    Object& live = world.CreateObject("live");
    // The object is active and in use, whereas Renew is meant for one that has been switched off
    // first.
    EXPECT_DEATH(world.Renew(live), "live object");
}
#endif

}  // namespace
}  // namespace Duskreach::Engine
