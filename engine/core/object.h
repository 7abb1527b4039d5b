#pragma once
// A scene object: a name, a tag, a physics layer, a transform, a parent and children,
// and the components that give it behaviour. Objects are created and destroyed through World.
#include "engine/core/component.h"
#include "engine/core/detail/small_blocks.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

class World;
class Object;

using ObjectHandle = Handle<Object>;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    LifetimeId lifetimeId() const { return lifetime_.id(); }
    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Active state. Deactivating an object disables the components of its whole subtree.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy was called; the object goes at the end of the frame.
    bool destroying() const { return destroying_; }

    // The scene it belongs to (its root's); "DontDestroyOnLoad" for survivors.
    const std::string& sceneName() const;

    // Hierarchy.
    Object* parent() const { return parent_; }
    bool HasNoParent() const { return parent_ == nullptr; }
    // Both lists come from the recycled small blocks: objects are made and destroyed all through play.
    using Children = std::vector<Object*, Detail::SmallBlockAllocator<Object*>>;
    using Components = std::vector<std::unique_ptr<Component>, Detail::SmallBlockAllocator<std::unique_ptr<Component>>>;
    const Children& children() const { return children_; }
    Object& root();
    // Keeps the world position when worldPositionStays (as a re-parent in an editor would).
    void SetParent(Object* parent, bool worldPositionStays = true);
    Object* FindChild(std::string_view name) const;
    // Order among the parent's children (interface elements draw in this order: last on top).
    // Roots have no siblings to reorder.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Transform, 2D: position, rotation about z in degrees, and scale, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        if (cachedBelow_) ForgetWorldTransform();
    }
    float localRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) {
        localRotationZ_ = degrees;
        if (cachedBelow_) ForgetWorldTransform();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        if (cachedBelow_) ForgetWorldTransform();
    }
    Vec3 position() const;
    void SetPosition(Vec3 p);
    float rotationZ() const;
    void SetRotationZ(float degrees);
    Vec3 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    // The unit vector of the object's local x axis in world space.
    Vec2 right() const;
    Vec2 up() const;

    // Components. AddComponent runs OnCreate at once and OnEnable when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self, then the parent chain upwards.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Self, then the descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Object* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The same into a caller's buffer (cleared first), for code that asks every frame.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    // Only the direct children (not self).
    template <class T>
    T* GetComponentInDirectChildren() const {
        for (Object* child : children_)
            if (T* t = child->GetComponent<T>()) return t;
        return nullptr;
    }
    // By a type name registered with ComponentTypes.
    Component* GetComponentByTypeName(std::string_view typeName) const;

    const Components& components() const { return components_; }

    // The world matrix's six numbers as a drawing layer keeps them here between changes of this
    // object's or its parents' transforms; false when there is none.
    bool CachedWorldMatrix(float out[6]) const;
    void CacheWorldMatrix(const float m[6]) const;

private:
    friend class World;
    Object(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);
    // Brings activeInHierarchy_ up to date here and below, where it changed.
    void SettleActiveInHierarchy();
    // World position, turn, scale and matrix are kept once worked out, until a transform here or
    // above changes. cachedBelow_: something here or below is kept (so a change walks down
    // only where there is something to forget).
    void ForgetWorldTransform();
    void Cached(std::uint8_t what) const;
    static constexpr std::uint8_t kPositionKept = 1, kRotationKept = 2, kScaleKept = 4, kMatrixKept = 8;
    // cos and sin of the local turn, worked out again only when it changed.
    void LocalTurn(float& c, float& s) const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Object* child : children_) child->CollectInChildren(out, includeInactive);
    }

    World* world_;
    Lifetime lifetime_;
    std::uint32_t sequence_ = 0;           // visiting order in the world (renewed by World::Renew)
    std::uint32_t creation_ = 0;           // creation order in the world, for good
    std::uint32_t nextComponentSerial_ = 0;
    std::string name_;
    static constexpr std::string_view kUntagged = "Untagged";
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept by SetActive and SetParent, so asking walks nothing
    bool destroying_ = false;
    bool suppressHooks_ = false;  // true while a template is being built
    bool dead_ = false;           // being removed by the world right now
    std::string scene_;  // only meaningful on roots
    Object* parent_ = nullptr;
    Children children_;
    Components components_;
    Vec3 localPosition_{};
    float localRotationZ_ = 0.f;
    Vec3 localScale_{1.f, 1.f, 1.f};
    mutable Vec3 worldPosition_{};
    mutable float worldRotationZ_ = 0.f;
    mutable Vec3 worldScale_{};
    mutable float worldMatrix_[6] = {};
    mutable std::uint8_t kept_ = 0;
    mutable bool cachedBelow_ = false;
    mutable std::uint32_t turnBits_ = 0;  // the local turn turnCos_ and turnSin_ belong to
    mutable float turnCos_ = 1.f;
    mutable float turnSin_ = 0.f;
};

}  // namespace Duskreach::Engine
