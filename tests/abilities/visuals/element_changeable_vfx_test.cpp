/*
 * Checks how a pooled effect takes its colour and its element-only objects from the element of a
 * skill. The helper builds one complete effect, and the tests apply elements in sequence and read
 * the resulting start colour. The sequence matters, because by default the first real element
 * locks the effect against later ones.
 */
#include "abilities/visuals/element_changeable_vfx.h"

#include "engine/core/world.h"
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Visuals {
namespace {

using Combat::ElementType;

const Engine::Color kAqua{0.2f, 0.5f, 1.f, 1.f};
const Engine::Color kIgnis{1.f, 0.3f, 0.1f, 1.f};
const Engine::Color kDefault{0.9f, 0.9f, 0.9f, 1.f};

struct Effect {
    Engine::World world;
    Engine::ParticleSystem* ps = nullptr;
    Engine::Object* aquaOnly = nullptr;
    ElementChangeableVfx* vfx = nullptr;

    explicit Effect(bool useDefault) {
        // The recipe captures by reference, including the constructor's parameter, so it has to
        // run before the constructor returns. It also fills in the raw pointers, which stay usable
        // as long as world, a member of the same struct, lives.
        world.Instantiate({"Effect", [&](Engine::Object& o) {
                               ps = &o.AddComponent<Engine::ParticleSystem>();
                               aquaOnly = &o.world().CreateObject("AquaBubbles", &o);
                               ElementChangeableVfx& v = o.AddComponent<ElementChangeableVfx>();
                               v.modifiablePs = {ps};
                               v.changeStartColor = true;
                               v.activateElementParticles = true;
                               v.elementParticles = {{ElementType::Aqua, {aquaOnly}}};
                               // Both elements have a colour but only Aqua has an object of its
                               // own.
                               v.elementColorVfx = {{ElementType::Aqua, Engine::Gradient::Constant(kAqua)},
                                                    {ElementType::Ignis, Engine::Gradient::Constant(kIgnis)}};
                               v.useDefault = useDefault;
                               v.defaultColorVfx.startColor = Engine::Gradient::Constant(kDefault);
                               vfx = &v;
                           }});
    }
    // The gradients set here are constant, so the middle stands for the whole.
    Engine::Color Start() const { return ps->main().startColor.Evaluate(0.5f); }
};

TEST(ElementChangeableVfxTest, TheFirstElementStaysForTheLifeOfAPooledEffect) {
    Effect e(true);
    EXPECT_FALSE(e.aquaOnly->activeSelf()) << "element objects start off";
    // No element paints the default colour but does not count as the first element, so Aqua can
    // still take over afterwards.
    e.vfx->ApplyElementSkill(ElementType::None);
    EXPECT_EQ(e.Start(), kDefault);
    EXPECT_FALSE(e.vfx->isInitialized());
    e.vfx->ApplyElementSkill(ElementType::Aqua);
    EXPECT_EQ(e.Start(), kAqua);
    EXPECT_TRUE(e.aquaOnly->activeSelf());
    // Back to the pool and out again.
    e.vfx->object().SetActive(false);
    e.vfx->object().SetActive(true);
    // Neither Ignis nor no element changes the colour now: the lock survives switching the object
    // off and on.
    e.vfx->ApplyElementSkill(ElementType::Ignis);
    EXPECT_EQ(e.Start(), kAqua);
    e.vfx->ApplyElementSkill(ElementType::None);
    EXPECT_EQ(e.Start(), kAqua);
}

TEST(ElementChangeableVfxTest, NoElementWithoutDefaultsChangesNoColour) {
    Effect e(false);
    const Engine::Color before = e.Start();
    e.vfx->ApplyElementSkill(ElementType::None);
    EXPECT_EQ(e.Start(), before);
    // With the lock off, Ignis is applied first so that Aqua has something to replace. If the
    // first element still stuck, the colour would be Ignis.
    e.vfx->initializeOnce = false;
    e.vfx->ApplyElementSkill(ElementType::Ignis);
    e.vfx->ApplyElementSkill(ElementType::Aqua);
    EXPECT_EQ(e.Start(), kAqua) << "without initializeOnce the last element counts";
}

}  // namespace
}  // namespace Duskreach::Abilities::Visuals
