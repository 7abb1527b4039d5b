/*
 * Keeps an object's place in the hierarchy, its active state and its transform consistent, and
 * tells the World when tags, hooks or components change. Local transform values are the source;
 * world values are worked out through the parent chain on demand and kept until a transform here
 * or above changes. Active state flows the other way, pushed down to the children as soon as it
 * changes. Structural changes settle the object's own state first and refresh hooks last, so hooks
 * see the finished hierarchy.
 */
#include "engine/core/object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Duskreach::Engine {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() = default;

// A child's result depends only on its own flag and its parent's result, which is why the walk can
// stop at the first object whose result is unchanged.
void Object::SettleActiveInHierarchy() {
    const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = active;
    for (Object* child : children_) child->SettleActiveInHierarchy();
}

// The world lists only objects with a tag other than kUntagged, so a change between two such tags
// leaves the listing alone.
void Object::SetTag(std::string tag) {
    if (tag == tag_) return;
    const bool wasListed = tag_ != kUntagged;
    tag_ = std::move(tag);
    const bool listed = tag_ != kUntagged;
    if (wasListed && !listed) world_->UnlistTag(*this);
    if (!wasListed && listed) world_->ListTag(*this);
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SettleActiveInHierarchy();
    if (!suppressHooks_) world_->RefreshHooks(*this);
}

const std::string& Object::sceneName() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walking up from the new parent finds a cycle before any link is touched; one would make the
    // parent walks endless.
    for (Object* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'.", name_, parent->name_);
            return;
        }
    }
    // World pose and scene name are read while the old parent is still linked, since both come
    // from the chain above. World scale is not preserved: the local scale stays as it is.
    Vec3 worldPos = position();
    float worldRot = rotationZ();
    std::string scene = sceneName();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    ForgetWorldTransform();  // and what is kept below no longer says so above: nothing is kept
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // Only a root's scene_ counts. A child gives its own up, and an object that becomes a root
        // takes the name of the tree it left.
        scene_.clear();
    } else {
        scene_ = std::move(scene);
    }
    SettleActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotationZ(worldRot);
    }
    if (!suppressHooks_) world_->RefreshHooks(*this);
}

int Object::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Object::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the largest index is one less than the child count: with three
    // children, 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Object::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Object* Object::FindChild(std::string_view name) const {
    for (Object* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Vec2 Rotate(Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
}  // namespace

// The initial turnBits_ of 0 is the bit pattern of angle 0, which matches the initial cosine 1 and
// sine 0, so an unturned object needs no trigonometry.
void Object::LocalTurn(float& c, float& s) const {
    // Compared by bits: -0 and 0 have sines of different signs.
    const auto bits = std::bit_cast<std::uint32_t>(localRotationZ_);
    if (bits != turnBits_) {
        const float r = localRotationZ_ * kDegToRad;
        turnCos_ = std::cos(r);
        turnSin_ = std::sin(r);
        turnBits_ = bits;
    }
    c = turnCos_;
    s = turnSin_;
}

// Relies on cachedBelow_ being set on every ancestor of an object that keeps something; an
// unflagged object therefore has nothing to clear in its whole subtree.
void Object::ForgetWorldTransform() {
    if (!cachedBelow_) return;
    cachedBelow_ = false;
    kept_ = 0;
    for (Object* child : children_) child->ForgetWorldTransform();
}

void Object::Cached(std::uint8_t what) const {
    kept_ |= what;
    // Stops at the first flagged object, because everything above it is flagged already.
    for (const Object* o = this; o && !o->cachedBelow_; o = o->parent_) o->cachedBelow_ = true;
}

bool Object::CachedWorldMatrix(float out[6]) const {
    if (!(kept_ & kMatrixKept)) return false;
    for (int i = 0; i < 6; ++i) out[i] = worldMatrix_[i];
    return true;
}

void Object::CacheWorldMatrix(const float m[6]) const {
    for (int i = 0; i < 6; ++i) worldMatrix_[i] = m[i];
    Cached(kMatrixKept);
}

Vec3 Object::position() const {
    if (!parent_) return localPosition_;
    if (kept_ & kPositionKept) return worldPosition_;
    Vec2 p = parent_->TransformPoint(localPosition_.xy());
    // Depth is simply added up the chain; rotation and scale affect x and y only.
    worldPosition_ = {p.x, p.y, parent_->position().z + localPosition_.z};
    Cached(kPositionKept);
    return worldPosition_;
}

void Object::SetPosition(Vec3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Vec2 local = parent_->InverseTransformPoint(p.xy());
    SetLocalPosition({local.x, local.y, p.z - parent_->position().z});
}

float Object::rotationZ() const {
    if (!parent_) return localRotationZ_;
    if (kept_ & kRotationKept) return worldRotationZ_;
    // The sum is not wrapped: a parent at 350 and a local turn of 20 give 370.
    worldRotationZ_ = parent_->rotationZ() + localRotationZ_;
    Cached(kRotationKept);
    return worldRotationZ_;
}

void Object::SetRotationZ(float degrees) { SetLocalRotationZ(parent_ ? degrees - parent_->rotationZ() : degrees); }

Vec3 Object::lossyScale() const {
    if (!parent_) return localScale_;
    if (kept_ & kScaleKept) return worldScale_;
    Vec3 s = parent_->lossyScale();
    // Multiplied axis by axis without regard to rotation, so it is only approximate when a turned
    // child sits under an unevenly scaled parent.
    worldScale_ = {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
    Cached(kScaleKept);
    return worldScale_;
}

// Scale, then turn, then offset, then the same in each parent. With scale 2, a turn of 90 and
// position (10, 0), the point (1, 0) becomes (2, 0), (0, 2) and finally (10, 2).
Vec2 Object::TransformPoint(Vec2 local) const {
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    float c, s;
    LocalTurn(c, s);
    Vec2 inParent = Rotate(scaled, c, s) + localPosition_.xy();
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec2 Object::InverseTransformPoint(Vec2 world) const {
    // Undoes TransformPoint in reverse order, so the parents' transforms come off first.
    Vec2 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // cos and sin of the opposite turn, as the library gives them: cos is even, sin odd.
    float c, s;
    LocalTurn(c, s);
    Vec2 rotated = Rotate(inParent - localPosition_.xy(), c, -s);
    // A zero scale has no inverse; dividing by 1 instead avoids infinity or NaN.
    float sx = localScale_.x != 0.f ? localScale_.x : 1.f;
    float sy = localScale_.y != 0.f ? localScale_.y : 1.f;
    return {rotated.x / sx, rotated.y / sy};
}

// Scale is ignored, so the result keeps unit length and a negative scale does not flip it.
Vec2 Object::right() const {
    if (parent_) return Rotate({1.f, 0.f}, rotationZ());
    float c, s;
    LocalTurn(c, s);
    return Rotate({1.f, 0.f}, c, s);
}
Vec2 Object::up() const {
    if (parent_) return Rotate({0.f, 1.f}, rotationZ());
    float c, s;
    LocalTurn(c, s);
    return Rotate({0.f, 1.f}, c, s);
}

Component* Object::GetComponentByTypeName(std::string_view typeName) const {
    ComponentTypes::Test test = ComponentTypes::Find(typeName);
    if (!test) return nullptr;
    for (const auto& c : components_)
        if (test(*c)) return c.get();
    return nullptr;
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.SetHookState(Component::kDoomed, destroying_);
    // The object's sequence fills the high half and the serial the low half, so keys sort by
    // object, then by attachment order: sequence 3 with serial 2 gives 0x0000000300000002.
    c.hookKey_ = (static_cast<std::uint64_t>(sequence_) << 32) | nextComponentSerial_++;
    // Stored before OnCreate runs, so the hook can already find its own component through the
    // object.
    components_.push_back(std::move(component));
    world_->JoinHooks(c);
    world_->ListType(c);
    if (suppressHooks_) return;  // the template build runs the hooks when it completes
    c.created_ = true;
    c.OnCreate();
    // OnCreate may run arbitrary code, so hooks are refreshed only if the component still has an
    // object afterwards.
    if (c.object_) world_->RefreshHooks(c);
}

}  // namespace Duskreach::Engine
