// What the world keeps between asks (per-type component lists, the tagged objects, the active
// state and world transforms of the objects) must answer as a fresh walk would.
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// Derived is found when Base is asked for, and Other is not, so the tests can tell a match by base
// class from a match by exact type.
class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};

// Names the owner of each component, so an object with two matching components appears twice, in
// the order found.
std::vector<std::string> Names(const std::vector<Base*>& found) {
    std::vector<std::string> out;
    for (const Base* b : found) out.push_back(b->object().name());
    return out;
}

TEST(WorldFindingTest, TypeListsFollowCreationOrderThroughAddsAndRemovals) {
    World world;
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    a.AddComponent<Base>();
    std::vector<Base*> found;
    world.FindObjectsOfType(found);  // the list is made here, from then on kept
    EXPECT_EQ(Names(found), (std::vector<std::string>{"a"}));

    // These additions come after the list was first built, so they test that it is kept up to
    // date. Other must not enter the list of Base components.
    b.AddComponent<Derived>();
    Object& c = world.CreateObject("c");
    c.AddComponent<Other>();
    c.AddComponent<Derived>();
    a.AddComponent<Derived>();  // an older object's new component goes in its object's place
    // The call replaces what found held before: one name from the first ask becomes four here, not
    // five.
    world.FindObjectsOfType(found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"a", "a", "b", "c"}));
    EXPECT_EQ(world.FindObjectsOfType<Derived>().size(), 3u);
    // The Derived on a was added last of all, yet it comes first because its object is the oldest.
    EXPECT_EQ(world.FindObjectOfType<Derived>(), a.components().back().get());

    b.SetActive(false);
    world.FindObjectsOfType(found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"a", "a", "c"}));
    world.FindObjectsOfType(found, true);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"a", "a", "b", "c"})) << "inactive ones when asked";

    // The two removals differ until the step ends. A component waiting for destruction is still
    // listed, so a shows up twice, while the components of an object waiting for destruction are
    // left out at once.
    world.Destroy(*a.GetComponent<Base>());
    world.Destroy(c);
    world.FindObjectsOfType(found, true);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"a", "a", "b"})) << "a destroying object is not found";
    world.Step(1.f / 60.f);
    world.FindObjectsOfType(found, true);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"a", "b"}));
    // Of the two components on a, the Base is gone and the Derived has moved up to the front.
    EXPECT_EQ(found[0], a.GetComponent<Derived>());
}

TEST(WorldFindingTest, ManyDestroyedAtOnceLeaveTheListWhole) {
    World world;
    std::vector<Object*> made;
    for (int i = 0; i < 40; ++i) {
        Object& o = world.CreateObject(std::to_string(i));
        o.AddComponent<Base>();
        made.push_back(&o);
    }
    // Asking before the destruction makes the list exist, so the step has to remove entries from
    // it rather than build it afresh.
    EXPECT_EQ(world.FindObjectsOfType<Base>().size(), 40u);
    // Takes 0, 3, 6 and so on up to 39, which is 14 objects, so 26 of the 40 remain. The gaps are
    // spread over the whole list, including both of its ends.
    for (int i = 0; i < 40; i += 3) world.Destroy(*made[static_cast<std::size_t>(i)]);
    world.Step(1.f / 60.f);
    std::vector<Base*> found;
    world.FindObjectsOfType(found);
    ASSERT_EQ(found.size(), 26u);
    // The names are the creation numbers, so strictly rising names show that the order held and
    // that nothing is listed twice.
    for (std::size_t i = 1; i < found.size(); ++i)
        EXPECT_LT(std::stoi(found[i - 1]->object().name()), std::stoi(found[i]->object().name()));
}

TEST(WorldFindingTest, TaggedObjectsAreFoundInCreationOrderAsTheirTagsAndStatesChange) {
    World world;
    Object& first = world.CreateObject("first");
    Object& second = world.CreateObject("second");
    // An ask that finds nothing must not hide an object that gets the tag afterwards.
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    second.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &second);
    first.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &first) << "the older one first, whichever was tagged first";
    first.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), &second);
    first.SetActive(true);
    // Changing the tag has to take the object out of the old tag's answer as well as add it to the
    // new one.
    second.SetTag("Enemy");
    EXPECT_EQ(world.FindObjectsWithTag("Player"), (std::vector<Object*>{&first}));
    EXPECT_EQ(world.FindWithTag("Enemy"), &second);
    Object& copy = world.Instantiate(second);
    EXPECT_EQ(world.FindObjectsWithTag("Enemy"), (std::vector<Object*>{&second, &copy})) << "a copy keeps the tag";
    first.SetTag("Untagged");
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_EQ(world.FindWithTag("Untagged"), &first);
    // The object drops out of the answer at once, before the step that really removes it, and the
    // copy takes its place.
    world.Destroy(second);
    EXPECT_EQ(world.FindWithTag("Enemy"), &copy);
    world.Step(1.f / 60.f);
    EXPECT_EQ(world.FindObjectsWithTag("Enemy"), (std::vector<Object*>{&copy}));
}

TEST(WorldFindingTest, ActiveInHierarchyFollowsEveryChangeAbove) {
    World world;
    Object& root = world.CreateObject("root");
    Object& mid = world.CreateObject("mid", &root);
    Object& leaf = world.CreateObject("leaf", &mid);
    // Starts as an inactive object at the top, to serve later as a second parent.
    Object& off = world.CreateObject("off", nullptr, false);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool mid, leaf;
    };
    // The cases build on one another, so their order matters: each change applies to the state the
    // one before it left. For example, mid is active again under off only because leaf and mid
    // were themselves switched on by then.
    const Case cases[] = {
        {"root off", [&] { root.SetActive(false); }, false, false},
        {"leaf off under an inactive root", [&] { leaf.SetActive(false); }, false, false},
        {"root on, leaf still off", [&] { root.SetActive(true); }, true, false},
        {"leaf on", [&] { leaf.SetActive(true); }, true, true},
        {"mid under an inactive parent", [&] { mid.SetParent(&off); }, false, false},
        {"its parent switched on", [&] { off.SetActive(true); }, true, true},
        {"back under the root, now off", [&] { root.SetActive(false), mid.SetParent(&root); }, false, false},
        {"out to the top", [&] { mid.SetParent(nullptr); }, true, true},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(mid.activeInHierarchy(), c.mid) << c.what;
        EXPECT_EQ(leaf.activeInHierarchy(), c.leaf) << c.what;
    }
    // The root was switched off before mid was moved back under it and has stayed off since.
    Object& born = world.CreateObject("born", &root);
    EXPECT_FALSE(born.activeInHierarchy()) << "made under an inactive parent";
}

// A chain whose world transforms are read (and kept) and then changed at every level must give
// what a newly made chain with the same local transforms gives, to the bit.
TEST(WorldFindingTest, KeptWorldTransformsMatchAFreshChainAfterEveryChange) {
    World world;
    // Builds three nested objects, outermost first, so the index in the result is the depth. The
    // pointers have to stay valid while more objects are created in the same world.
    auto chain = [&](const char* name) {
        Object& a = world.CreateObject(std::string(name) + "a");
        Object& b = world.CreateObject(std::string(name) + "b", &a);
        Object& c = world.CreateObject(std::string(name) + "c", &b);
        return std::vector<Object*>{&a, &b, &c};
    };
    std::vector<Object*> kept = chain("kept");
    struct Change {
        int level;
        Vec3 position;
        float turn;
        Vec3 scale;
    };
    const Change changes[] = {
        {0, {3.f, -2.f, 0.5f}, 30.f, {1.f, 1.f, 1.f}},  {1, {1.f, 0.5f, 0.f}, -45.f, {2.f, 0.5f, 1.f}},
        {2, {0.25f, 4.f, 1.f}, 10.f, {1.f, -1.f, 1.f}}, {0, {-7.f, 1.f, 0.f}, 170.f, {0.3f, 0.3f, 1.f}},
        {1, {0.f, 0.f, 0.f}, -0.f, {1.f, 1.f, 1.f}},
    };
    for (const Change& ch : changes) {
        // Reading every world value first makes the objects store it. Without these reads nothing
        // could be out of date after the change, and the comparison would prove little.
        for (Object* o : kept) (void)o->position(), (void)o->rotationZ(), (void)o->lossyScale(), (void)o->right();
        Object& o = *kept[static_cast<std::size_t>(ch.level)];
        o.SetLocalPosition(ch.position);
        o.SetLocalRotationZ(ch.turn);
        o.SetLocalScale(ch.scale);
        // The new chain gets all its local values before any world value is read from it here, so
        // its answers cannot come from an earlier state.
        std::vector<Object*> fresh = chain("fresh");
        for (std::size_t i = 0; i < 3; ++i) {
            fresh[i]->SetLocalPosition(kept[i]->localPosition());
            fresh[i]->SetLocalRotationZ(kept[i]->localRotationZ());
            fresh[i]->SetLocalScale(kept[i]->localScale());
        }
        // The comparison is exact on purpose. Levels below the changed one matter most, since
        // their own local values did not change but their world values did.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(kept[i]->position(), fresh[i]->position()) << "level " << i << " after a change at " << ch.level;
            EXPECT_EQ(kept[i]->rotationZ(), fresh[i]->rotationZ());
            EXPECT_EQ(kept[i]->lossyScale(), fresh[i]->lossyScale());
            EXPECT_EQ(kept[i]->right(), fresh[i]->right());
            EXPECT_EQ(kept[i]->TransformPoint({1.f, 2.f}), fresh[i]->TransformPoint({1.f, 2.f}));
        }
    }
    // Moved to another parent with its world place kept, then that parent moves.
    Object& other = world.CreateObject("other");
    // Set before the move, so the child needs a new local position to stay where it is. Working
    // that out and back rounds, hence the small tolerance.
    other.SetLocalPosition({5.f, 5.f, 0.f});
    const Vec3 before = kept[2]->position();
    kept[2]->SetParent(&other);
    EXPECT_NEAR(kept[2]->position().x, before.x, 1e-4f);
    other.SetLocalPosition({6.f, 5.f, 0.f});
    EXPECT_NEAR(kept[2]->position().x, before.x + 1.f, 1e-4f);
}

}  // namespace
}  // namespace Duskreach::Engine
