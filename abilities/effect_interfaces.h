#pragma once
// The optional faces of ability steps, each found by a type test.
#include <memory>
#include <string>

namespace Duskreach::Combat {
class ConditionParameters;
class Element;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities::AbilityEffects {

class AbilityEffect;

// The element and conditions a step adds to its activation.
class IAbilityMods {
public:
    virtual ~IAbilityMods() = default;
    virtual const Combat::Element* GetElement() const = 0;
    virtual std::shared_ptr<const Combat::ConditionParameters> GetConditionParameters() const = 0;
};

// A step that a skill modification can replace by another with the same key.
class IEffectSwappable {
public:
    static constexpr const char* kDelayedComposite = "DelayedCompositeSwappableEffect";
    virtual ~IEffectSwappable() = default;
    virtual std::string Swappable() const = 0;
    virtual void SwapEffects(const std::shared_ptr<AbilityEffect>& swapper) = 0;
};

// A step that takes upgrades of type T under a designer key.
template <class T>
class IEffectUpgradeable {
public:
    virtual ~IEffectUpgradeable() = default;
    virtual std::string Upgradable() const = 0;
    virtual void UpgradeEffect(const T& upgrade) = 0;
};

// A step that moves the user; a dodge stops it.
class IMotionEffect {
public:
    virtual ~IMotionEffect() = default;
    virtual void StopMotion() = 0;
};

}  // namespace Duskreach::Abilities::AbilityEffects

namespace Duskreach::Utility {

// Something that asks the pools to load its objects ahead of use.
class IPreloadablePoolObject {
public:
    virtual ~IPreloadablePoolObject() = default;
    virtual void PreloadPoolableObjects() = 0;
};

}  // namespace Duskreach::Utility
