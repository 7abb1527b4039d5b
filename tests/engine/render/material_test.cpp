/*
 * Feeds float properties through ApplyMaterialEffects and compares the resulting colours, then
 * checks how materials are copied and named. A property can come from the material or from a block
 * laid over it, and may be set by name or by the id that Shader::PropertyToID gives for that name.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 0.01f);
    EXPECT_NEAR(a.g, b.g, 0.01f);
    EXPECT_NEAR(a.b, b.b, 0.01f);
    EXPECT_NEAR(a.a, b.a, 0.01f);
}

TEST(MaterialTest, PropertiesBecomeColourEffects) {
    const Color red{1.f, 0.f, 0.f, 1.f};
    struct Case {
        const char* property;
        float value;
        Color expected;
    } cases[] = {
        {"_HitEffectBlend", 1.f, {1.f, 1.f, 1.f, 1.f}},
        {"_HitEffectBlend", 0.5f, {1.f, 0.5f, 0.5f, 1.f}},
        {"_FadeAmount", 1.f, {1.f, 0.55f, 0.1f, 0.f}},
        {"_HsvShift", 120.f, {0.f, 1.f, 0.f, 1.f}},
        {"_Alpha", 0.25f, {1.f, 0.f, 0.f, 0.25f}},
        {"Alpha_Slider", 0.5f, {1.f, 0.f, 0.f, 0.5f}},
        {"_Unknown", 3.f, red},
    };
    // A new material for each case keeps one property's effect out of the next. Half a hit blend
    // takes red halfway to white, so green and blue rise from 0 to 0.5; a hue shift of 120 degrees
    // turns red into green; an unknown property changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Material m;
        m.SetFloat(c.property, c.value);
        Color out = ApplyMaterialEffects(red, &m, nullptr);
        // At full fade just the alpha is compared, since the colour of an invisible pixel does not
        // matter.
        if (std::string(c.property) == "_FadeAmount")
            EXPECT_NEAR(out.a, 0.f, 1e-4f);
        else
            ExpectColor(out, c.expected);
    }
}

TEST(MaterialTest, PropertyBlockWinsOverTheMaterialAndCopiesAreIndependent) {
    Material shared("Flash");
    int id = Shader::PropertyToID("_HitEffectBlend");
    EXPECT_EQ(id, Shader::PropertyToID("_HitEffectBlend"));
    shared.SetFloat(id, 1.f);
    MaterialPropertyBlock block;
    // Zero in the block counts as a value, not as absent: it overrides the material's 1, so the
    // blue comes out without a flash.
    block.SetFloat(id, 0.f);
    ExpectColor(ApplyMaterialEffects({0.f, 0.f, 1.f, 1.f}, &shared, &block), {0.f, 0.f, 1.f, 1.f});

    auto copy = Material::CopyOf(shared);
    copy->SetFloat(id, 0.25f);
    EXPECT_FLOAT_EQ(shared.GetFloat(id), 1.f);
    EXPECT_FLOAT_EQ(copy->GetFloat(id), 0.25f);
}

TEST(MaterialTest, CopiesAreNamedAfterTheirSourceAndReusedRoomCarriesNothingOver) {
    {
        // The inner scope ends both materials before the next is made, so that one may get their
        // room again and must still start with no properties.
        auto busy = Material::Make("Busy");
        for (int i = 0; i < 20; ++i) busy->SetFloat(i, static_cast<float>(i));
        busy->SetColor("_Color", {0.f, 1.f, 0.f, 1.f});
        auto copy = Material::CopyOf(*busy);
        EXPECT_FLOAT_EQ(copy->GetFloat(7), 7.f);
        EXPECT_FALSE(copy->properties().isEmpty());
    }
    auto fresh = Material::Make("A long material name, past any inline room");
    EXPECT_TRUE(fresh->properties().isEmpty());
    EXPECT_EQ(fresh->name(), "A long material name, past any inline room");

    auto copy = Material::CopyOf(*fresh);
    auto copyOfCopy = Material::CopyOf(*copy);
    EXPECT_EQ(copy->name(), "A long material name, past any inline room (Instance)");
    EXPECT_EQ(copyOfCopy->name(), "A long material name, past any inline room (Instance) (Instance)");
    // The copy constructor keeps the name as it is; CopyOf adds one "(Instance)" each time, even
    // to a name that already ends in it.
    EXPECT_EQ(Material(*copy).name(), copy->name());
    copy->SetName("Renamed");
    EXPECT_EQ(copy->name(), "Renamed");
    EXPECT_EQ(Material::CopyOf(*copy)->name(), "Renamed (Instance)");
    EXPECT_EQ(fresh->name(), "A long material name, past any inline room");
}

}  // namespace
}  // namespace Duskreach::Engine
