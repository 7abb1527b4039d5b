#include "engine/flow/tween_float_setter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace Duskreach::Engine {
namespace {

// What is kept as bytes: small plain callables; anything that owns or is too big goes the general way.
TEST(TweenFloatSetterTest, OnlySmallPlainCallablesFit) {
    float* p = nullptr;
    double d = 0.0;
    auto pointer = [p](float x) { *p = x; };
    auto two = [p, d](float x) { *p = static_cast<float>(x + d); };
    auto three = [p, d, q = p](float x) { *p = *q = static_cast<float>(x + d); };
    auto owning = [s = std::make_shared<float>()](float x) { *s = x; };
    auto named = [p, name = std::string("n")](float x) { *p = x; };
    auto wrongArgument = [p](const std::string&) { *p = 0.f; };
    static_assert(TweenFloatSetter::kFits<decltype(pointer)>);
    static_assert(TweenFloatSetter::kFits<decltype(two)>);
    static_assert(!TweenFloatSetter::kFits<decltype(three)>);
    static_assert(!TweenFloatSetter::kFits<decltype(owning)>);
    static_assert(!TweenFloatSetter::kFits<decltype(named)>);
    static_assert(!TweenFloatSetter::kFits<decltype(wrongArgument)>);
}

// Its captures travel with its bytes: a copy works after the original's bytes are gone.
TEST(TweenFloatSetterTest, ACopyCallsWithItsOwnCaptures) {
    float out = -1.f;
    const double offset = 0.5;
    auto original = std::make_unique<TweenFloatSetter>(
        TweenFloatSetter::Of([&out, offset](float x) { out = static_cast<float>(x + offset); }));
    EXPECT_FALSE(TweenFloatSetter{});
    TweenFloatSetter copy = *original;
    std::memset(original->bytes, 0xff, sizeof original->bytes);
    original.reset();
    ASSERT_TRUE(copy);
    copy(2.f);
    EXPECT_EQ(out, 2.5f);
}

}  // namespace
}  // namespace Duskreach::Engine
