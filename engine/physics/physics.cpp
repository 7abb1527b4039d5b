#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>

namespace Duskreach::Engine {
namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Polygons carry a thin collision skin for the solver; queries and triggers use the outline.
b2DistanceProxy ExactProxy(const b2Shape* shape, int child) {
    b2DistanceProxy p;
    p.Set(shape, child);
    if (shape->GetType() == b2Shape::e_polygon) p.m_radius = 0.f;
    return p;
}

constexpr float kTouching = 10.f * b2_epsilon;

b2DistanceOutput ProxyDistance(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b,
                               const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out;
}

bool ProxiesTouch(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b, const b2Transform& xb) {
    return ProxyDistance(a, xa, b, xb).distance < kTouching;
}

enum class Touch { No, Yes, Unsure };

// A circle against a polygon's outline, settled here when the answer is clear by more than
// rounding could blur: the general routine works in world space, so its error grows with the
// distance from the origin. Near the edge of touching it is left to that routine, so the
// answer is always the one it gives.
Touch CircleTouchesPolygon(const b2CircleShape& c, const b2Transform& xc, const b2PolygonShape& p,
                           const b2Transform& xp) {
    const b2Vec2 w = b2Mul(xc, c.m_p);
    const float r = c.m_radius;
    const float blur = 1e-3f + 1e-5f * (std::fabs(w.x) + std::fabs(w.y));
    const b2Vec2 q = b2MulT(xp, w);
    const int n = p.m_count;
    float deepest = -b2_maxFloat;
    for (int i = 0; i < n; ++i) deepest = std::max(deepest, b2Dot(p.m_normals[i], q - p.m_vertices[i]));
    // The outline is at least as far as the plane the centre lies farthest outside of.
    if (deepest > r + kTouching + blur) return Touch::No;
    float distance = 0.f;
    if (deepest > 0.f) {
        float nearest = b2_maxFloat;
        for (int i = 0; i < n; ++i) {
            const b2Vec2 a = p.m_vertices[i];
            const b2Vec2 e = p.m_vertices[i + 1 < n ? i + 1 : 0] - a;
            const float along = std::clamp(b2Dot(q - a, e) / b2Dot(e, e), 0.f, 1.f);
            const b2Vec2 d = q - (a + along * e);
            nearest = std::min(nearest, b2Dot(d, d));
        }
        distance = std::sqrt(nearest);
    }
    if (distance < r - blur) return Touch::Yes;
    if (distance > r + kTouching + blur) return Touch::No;
    return Touch::Unsure;
}

// Circles against circles, the common case, skip the general distance routine; a circle
// against a polygon mostly does. Inlined: the trigger sweep asks it of every candidate pair.
[[gnu::always_inline]] inline bool ShapesTouch(const b2Shape* a, int ia, const b2Transform& xa, const b2Shape* b, int ib,
                                               const b2Transform& xb) {
    const b2Shape::Type ta = a->GetType(), tb = b->GetType();
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
        auto* ca = static_cast<const b2CircleShape*>(a);
        auto* cb = static_cast<const b2CircleShape*>(b);
        b2Vec2 d = b2Mul(xa, ca->m_p) - b2Mul(xb, cb->m_p);
        float r = ca->m_radius + cb->m_radius;
        return b2Dot(d, d) < r * r;
    }
    Touch quick = Touch::Unsure;
    if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon)
        quick = CircleTouchesPolygon(*static_cast<const b2CircleShape*>(a), xa, *static_cast<const b2PolygonShape*>(b), xb);
    else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
        quick = CircleTouchesPolygon(*static_cast<const b2CircleShape*>(b), xb, *static_cast<const b2PolygonShape*>(a), xa);
    if (quick != Touch::Unsure) return quick == Touch::Yes;
    return ProxiesTouch(ExactProxy(a, ia), xa, ExactProxy(b, ib), xb);
}

// A fixture on a body out of the broadphase has no proxy box: its box comes from the shape,
// widened by margin. The trigger sweep's exact test needs only a slop, so that a touch is
// never lost to rounding at the box's edge; the queries take the tree's own margin, as a
// circle cast counts a shape a slop away as hit.
bool InTree(const b2Fixture* f) { return f->GetBody()->IsEnabled(); }

b2AABB BoxOf(b2Fixture* f, int child, float margin) {
    if (InTree(f)) return f->GetAABB(child);
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
    const b2Vec2 m(margin, margin);
    box.lowerBound -= m;
    box.upperBound += m;
    return box;
}

float PolygonArea(const ShapePiece& p) {
    float area = 0.f;
    for (int i = 0; i < p.count; ++i) {
        Vec2 a = p.points[static_cast<std::size_t>(i)];
        Vec2 b = p.points[static_cast<std::size_t>((i + 1) % p.count)];
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) * 0.5f;
}

struct PairKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    constexpr auto operator<=>(const PairKey&) const = default;
};

// Raw pointers are safe here: a collider leaves every pair when it leaves the simulation, and
// nothing is freed before the end of the frame.
struct Pair {
    PairKey key;
    Collider* a;  // the lower creation id
    Collider* b;
};

Pair MakePair(Collider* x, Collider* y) {
    return x->creationId() < y->creationId() ? Pair{{x->creationId(), y->creationId()}, x, y}
                                             : Pair{{y->creationId(), x->creationId()}, y, x};
}

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

struct Physics::Impl : public b2ContactFilter {
    explicit Impl(World& w) : world(w), sim(b2Vec2(0.f, 0.f)) {
        Configure();
        // Room for a busy fight's pairs and events up front, so a crowd reaching a new peak
        // mid-fight does not grow them.
        for (std::vector<Pair>* pairs : {&triggerPairs, &collisionPairs, &found, &sorted}) pairs->reserve(kReservedFound);
        for (std::vector<Event>* group : {&triggerExits, &collisionExits, &triggerEnters, &collisionEnters, &stays,
                                          &endedSpare})
            group->reserve(kReservedPairs);
    }

    // Contacts are reported from the pair lists after the step, so the simulation gets no
    // listener: it then skips a call per touching contact and each island's impulse report.
    void Configure() {
        sim.SetContactFilter(this);
        sim.SetContactListener(nullptr);
    }

    static constexpr std::size_t kReservedPairs = 512;
    // The pair lists trade buffers and each holds a step's finds before repeats merge, up to one a
    // piece pair: a pile of capsules touches in several pieces at once.
    static constexpr std::size_t kReservedFound = 2048;

    World& world;
    b2World sim;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    bool attachmentsDirty = false;
    bool shapesDirty = false;
    bool massDirty = false;
    std::uint32_t queryStamp = 0;
    std::vector<Pair> triggerPairs;
    std::vector<Pair> collisionPairs;
    std::vector<Pair> found;
    struct Event {
        EventKind kind;
        PairKey key;
        Collider* a;
        Collider* b;
    };
    std::vector<Event> triggerExits, collisionExits, triggerEnters, collisionEnters, stays;
    // EndPairsOf's list, lent out while it runs (a nested call, from a callback, makes its own).
    std::vector<Event> endedSpare;
    // Counts pairs ended outside the step report, so the report knows when to look again.
    std::uint64_t pairsEnded = 0;
    std::vector<ShapePiece> pieces;
    std::vector<Collider*> overlapScratch;
    struct Ranked {
        float order;
        std::uint64_t id;
        Collider* collider;
    };
    std::vector<Ranked> ranked;
    std::vector<RaycastHit> hitScratch;

    static b2BodyDef BodyDefOf(const Rigidbody& rb, Vec2 velocity, float angularVelocity) {
        const Object& o = rb.object();
        b2BodyDef def;
        switch (rb.def_.bodyType) {
            case BodyType::Dynamic: def.type = b2_dynamicBody; break;
            case BodyType::Kinematic: def.type = b2_kinematicBody; break;
            case BodyType::Static: def.type = b2_staticBody; break;
        }
        def.position = ToB2(o.position().xy());
        def.angle = o.rotationZ() * kDegToRad;
        def.linearVelocity = ToB2(velocity);
        def.angularVelocity = angularVelocity * kDegToRad;
        def.linearDamping = rb.def_.linearDrag;
        def.angularDamping = rb.def_.angularDrag;
        def.gravityScale = rb.def_.gravityScale;
        def.fixedRotation = rb.def_.freezeRotation;
        def.bullet = rb.def_.continuousCollision;
        def.allowSleep = rb.def_.sleepMode != SleepMode::NeverSleep;
        def.awake = rb.def_.sleepMode != SleepMode::StartAsleep;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
        return def;
    }

    // Solid contacts only; triggers are found by the overlap pass after each step.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        if (!a || !b || a == b || a->isTrigger_ || b->isTrigger_) return false;
        return PhysicsLayers::Collide(a->builtLayer_, b->builtLayer_);
    }

    std::uint32_t NextStamp() {
        if (++queryStamp == 0) {
            for (Collider* c : colliders) c->queryStamp_ = 0;
            queryStamp = 1;
        }
        return queryStamp;
    }

    static Rigidbody* FindRigidbody(const Collider& c) {
        for (const Object* o = &c.object(); o; o = o->parent()) {
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
        }
        return nullptr;
    }

    void DestroyFixtures(Collider& c) {
        if (!c.fixtures_.empty()) boxesStale = looseStale = true;
        if (c.body_)
            for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
        c.fixtures_.clear();
        if (Rigidbody* rb = c.attached_) {
            rb->massDirty_ = true;
            massDirty = true;
        }
    }

    void ResolveAttachments() {
        if (!attachmentsDirty) return;
        attachmentsDirty = false;
        for (Collider* c : colliders) {
            c->resolvedParent_ = c->object().parent();
            Rigidbody* rb = FindRigidbody(*c);
            if (rb == c->attached_ && (c->body_ || c->shapeDirty_)) continue;
            DestroyFixtures(*c);
            c->attached_ = rb;
            c->body_ = nullptr;
            c->shapeDirty_ = true;
            shapesDirty = true;
        }
    }

    void Build(Collider& c) {
        DestroyFixtures(c);
        c.shapeDirty_ = false;
        Object& obj = c.object();
        Rigidbody* rb = c.attached_;
        Vec2 pos = obj.position().xy();
        float rot = obj.rotationZ();
        Vec3 s3 = obj.lossyScale();
        Vec2 scale{s3.x, s3.y};
        Vec2 framePos = pos;
        float frameRot = rot;
        b2Body* body = nullptr;
        if (rb) {
            if (c.ownBody_) {
                sim.DestroyBody(c.ownBody_);
                c.ownBody_ = nullptr;
            }
            // A moving body's triggers stay out of the broadphase: the sweep finds their pairs, and
            // Box2D would only make and drop contacts for them.
            body = c.isTrigger_ && rb->def_.bodyType != BodyType::Static ? TriggerBodyOf(*rb) : rb->body_;
            framePos = rb->object().position().xy();
            frameRot = rb->object().rotationZ();
        } else {
            if (!c.ownBody_) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = ToB2(pos);
                def.angle = rot * kDegToRad;
                c.ownBody_ = sim.CreateBody(&def);
            } else {
                c.ownBody_->SetTransform(ToB2(pos), rot * kDegToRad);
            }
            body = c.ownBody_;
        }
        c.body_ = body;
        c.builtLayer_ = obj.layer();
        c.builtScale_ = scale;
        if (rb) {
            c.builtPosition_ = Rotate(pos - framePos, -frameRot);
            c.builtRotation_ = rot - frameRot;
        } else {
            c.builtPosition_ = pos;
            c.builtRotation_ = rot;
        }

        pieces.clear();
        c.BuildShape(pieces);
        b2Transform frame(ToB2(framePos), b2Rot(frameRot * kDegToRad));
        float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
        for (const ShapePiece& piece : pieces) {
            b2FixtureDef fd;
            fd.density = c.isTrigger_ ? 0.f : 1.f;
            fd.friction = c.material_.friction;
            fd.restitution = c.material_.bounciness;
            fd.isSensor = c.isTrigger_;
            fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
            b2CircleShape circle;
            b2PolygonShape polygon;
            if (piece.kind == ShapePiece::Kind::Circle) {
                float r = piece.radius * radiusScale;
                if (!(r > 0.f)) continue;
                circle.m_p = b2MulT(frame, ToB2(obj.TransformPoint(piece.center + c.offset_)));
                circle.m_radius = r;
                fd.shape = &circle;
            } else {
                if (piece.count < 3) continue;
                ShapePiece world = piece;
                for (int i = 0; i < piece.count; ++i) {
                    auto k = static_cast<std::size_t>(i);
                    world.points[k] = FromB2(b2MulT(frame, ToB2(obj.TransformPoint(piece.points[k] + c.offset_))));
                }
                // Box2D welds points closer than its slop and cannot take a sliver.
                if (PolygonArea(world) < 4.f * b2_linearSlop * b2_linearSlop) continue;
                b2Vec2 pts[ShapePiece::kMaxPoints];
                for (int i = 0; i < piece.count; ++i) pts[i] = ToB2(world.points[static_cast<std::size_t>(i)]);
                polygon.Set(pts, piece.count);
                fd.shape = &polygon;
            }
            c.fixtures_.push_back(body->CreateFixture(&fd));
            boxesStale = looseStale = true;
        }
        if (rb) {
            rb->massDirty_ = true;
            massDirty = true;
        }
    }

    // Made on first need, where the body is; disabled, so it stays out of the broadphase and the
    // solver and only carries its fixtures' transform.
    b2Body* TriggerBodyOf(Rigidbody& rb) {
        if (!rb.triggerBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.enabled = false;
            def.position = rb.body_->GetPosition();
            def.angle = rb.body_->GetAngle();
            rb.triggerBody_ = sim.CreateBody(&def);
        }
        return rb.triggerBody_;
    }

    void SyncTriggerBody(Rigidbody& rb) {
        b2Body* t = rb.triggerBody_;
        if (!t) return;
        const b2Vec2 p = rb.body_->GetPosition();
        const float a = rb.body_->GetAngle();
        if (t->GetPosition() == p && t->GetAngle() == a) return;
        t->SetTransform(p, a);
        looseMoved = true;
    }

    void ApplyMass(Rigidbody& rb) {
        rb.massDirty_ = false;
        if (!rb.body_ || rb.def_.bodyType != BodyType::Dynamic) return;
        rb.body_->ResetMassData();
        b2MassData md;
        rb.body_->GetMassData(&md);
        float m = std::max(rb.def_.mass, 1e-4f);
        float c2 = b2Dot(md.center, md.center);
        float centralI = md.mass > 0.f ? (md.I - md.mass * c2) * (m / md.mass) : 0.f;
        md.mass = m;
        md.I = centralI > 0.f ? centralI + m * c2 : 0.f;
        rb.body_->SetMassData(&md);
    }

    void Prepare() {
        ResolveAttachments();
        if (shapesDirty) {
            shapesDirty = false;
            for (Collider* c : colliders)
                if (c->shapeDirty_) Build(*c);
        }
        if (massDirty) {
            massDirty = false;
            for (Rigidbody* rb : bodies)
                if (rb->massDirty_) ApplyMass(*rb);
        }
    }

    void SyncTransforms() {
        Prepare();
        for (Rigidbody* rb : bodies) {
            Object& o = rb->object();
            Vec2 p = o.position().xy();
            float r = o.rotationZ();
            if (p != rb->syncedPosition_ || r != rb->syncedRotation_) {
                rb->body_->SetTransform(ToB2(p), r * kDegToRad);
                SyncTriggerBody(*rb);
                rb->syncedPosition_ = p;
                rb->syncedRotation_ = r;
            }
        }
        for (Collider* c : colliders) {
            Object& o = c->object();
            if (o.parent() != c->resolvedParent_) attachmentsDirty = true;  // re-parented: maybe another body
            if (o.layer() != c->builtLayer_) {
                c->builtLayer_ = o.layer();
                for (b2Fixture* f : c->fixtures_) f->Refilter();
            }
            Vec3 s3 = o.lossyScale();
            if (Vec2{s3.x, s3.y} != c->builtScale_) {
                c->shapeDirty_ = true;
                shapesDirty = true;
                continue;
            }
            Rigidbody* rb = c->attached_;
            if (rb) {
                Object& ro = rb->object();
                if (&ro == &o) continue;
                Vec2 rel = Rotate(o.position().xy() - ro.position().xy(), -ro.rotationZ());
                float relRot = o.rotationZ() - ro.rotationZ();
                if (rel != c->builtPosition_ || relRot != c->builtRotation_) {
                    c->shapeDirty_ = true;
                    shapesDirty = true;
                }
            } else if (c->ownBody_) {
                Vec2 p = o.position().xy();
                float r = o.rotationZ();
                if (p != c->builtPosition_ || r != c->builtRotation_) {
                    c->ownBody_->SetTransform(ToB2(p), r * kDegToRad);
                    c->builtPosition_ = p;
                    c->builtRotation_ = r;
                }
            }
        }
        Prepare();
    }

    // --- contact reports ---

    // A pair a callback ended mid-report is not reported further, not even to the rest of
    // the components of the same object.
    struct Guard {
        const Impl* impl = nullptr;
        const std::vector<Pair>* set = nullptr;
        PairKey key;
        std::uint64_t endedBefore = 0;
        bool Ended() const { return impl && impl->pairsEnded != endedBefore && !Contains(*set, key); }
    };

    static std::uint8_t HookOf(EventKind kind) {
        switch (kind) {
            case EventKind::TriggerEnter: return Component::kTriggerEnterHook;
            case EventKind::TriggerStay: return Component::kTriggerStayHook;
            case EventKind::TriggerExit: return Component::kTriggerExitHook;
            case EventKind::CollisionEnter: return Component::kCollisionEnterHook;
            case EventKind::CollisionExit: return Component::kCollisionExitHook;
        }
        return 0;
    }

    using UnheardHooks = Collider::UnheardHooks;

    // Adding a component changes the count or the last one (lifetime ids are never reused), and
    // a list that only lost components still has none that overrides what the others did not.
    static bool StillFor(const UnheardHooks& unheard, const Object::Components& comps) {
        return unheard.count == comps.size() && (comps.empty() || unheard.last == comps.back()->lifetimeId());
    }

    static bool Invoke(EventKind kind, Object& o, Collider& other, const Guard& guard, UnheardHooks& unheard) {
        const auto& comps = o.components();
        const std::uint8_t hook = HookOf(kind);
        bool noneHears = true;
        // By index: a callback may add components; removal waits for the end of the frame.
        for (std::size_t i = 0; i < comps.size(); ++i) {
            if (guard.Ended()) return false;
            Component* c = comps[i].get();
            if (c->lacksContactHook(hook)) continue;
            if (c->isActiveAndEnabled()) {
                switch (kind) {
                    case EventKind::TriggerEnter: c->OnTriggerEnter(other); break;
                    case EventKind::TriggerStay: c->OnTriggerStay(other); break;
                    case EventKind::TriggerExit: c->OnTriggerExit(other); break;
                    case EventKind::CollisionEnter: c->OnCollisionEnter(other); break;
                    case EventKind::CollisionExit: c->OnCollisionExit(other); break;
                }
            }
            // The base hook marks itself on its first call.
            noneHears = noneHears && c->lacksContactHook(hook);
        }
        if (noneHears) {
            if (!StillFor(unheard, comps)) {
                unheard.count = comps.size();
                unheard.last = comps.empty() ? LifetimeId{} : comps.back()->lifetimeId();
                unheard.hooks = 0;
            }
            unheard.hooks |= hook;
        }
        return !guard.Ended();
    }

    // Most objects a crowd's bodies touch have no component that listens: their walk is skipped
    // here, without a call.
    static bool Unheard(const UnheardHooks& unheard, const Object& o, EventKind kind) {
        return (unheard.hooks & HookOf(kind)) && StillFor(unheard, o.components());
    }

    // Inlined into the report loop: most calls end at the unheard check, and the call cost about as much.
    [[gnu::always_inline]] static bool Deliver(EventKind kind, Collider& self, Collider& other, const Guard& guard) {
        Object& o = self.object();
        const bool goOn = Unheard(self.unheardHere_, o, kind) ? !guard.Ended()
                                                               : Invoke(kind, o, other, guard, self.unheardHere_);
        if (!goOn) return false;
        Rigidbody* rb = self.attached_;
        if (!rb || &rb->object() == &o) return true;
        Object& body = rb->object();
        return Unheard(self.unheardOnBody_, body, kind) ? !guard.Ended()
                                                        : Invoke(kind, body, other, guard, self.unheardOnBody_);
    }

    static bool Contains(const std::vector<Pair>& pairs, const PairKey& key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const Pair& p, const PairKey& k) { return p.key < k; });
        return it != pairs.end() && it->key == key;
    }

    // Every fixture child by its box (it holds the shape where the body is now), in one sweep
    // along x: pairs with a trigger whose boxes meet get the exact test. One sort and sweep of a
    // few hundred boxes costs far less than a tree query for each trigger.
    struct Box {
        b2AABB aabb;
        Collider* collider;
        b2Fixture* fixture;
        int child;
    };
    // Kept from step to step in the sweep's order: while no fixture comes or goes, a step only
    // refreshes the boxes and mends the order, which the bodies' small moves hardly change.
    std::vector<Box> boxes;
    // What the sweep's inner loop reads of each box, packed beside its span.
    struct SpanInfo {
        std::uint32_t collides;  // the layers this one's layer collides with
        std::uint32_t layerBit;  // 0 for a layer out of the table
        const b2Body* body;
        bool trigger;
        bool attached;
    };

    std::vector<b2AABB> spans;
    std::vector<SpanInfo> spanInfo;
    std::vector<b2AABB> triggerSpans;
    std::vector<std::uint32_t> triggerAt;       // each trigger span's place among the spans
    std::vector<std::uint32_t> triggersBefore;  // triggers at or before each span's place
    bool boxesStale = true;
    bool anyTrigger = false;
    // The fixtures out of the tree, for the queries, ordered by their boxes' left edges: stale
    // when fixtures come or go, moved when their bodies do.
    std::vector<Box> loose;
    bool looseStale = true;
    bool looseMoved = true;
    float looseWidest = 0.f;

    void TestTriggerPair(std::size_t i, std::size_t j) {
        const Box& x = boxes[i];
        const Box& y = boxes[j];
        // As a tree query from each trigger would: two triggers meet from the older one.
        bool xLeads = x.collider->isTrigger_ &&
                      (!y.collider->isTrigger_ || x.collider->creationId() < y.collider->creationId());
        const Box& t = xLeads ? x : y;
        const Box& o = xLeads ? y : x;
        if (ShapesTouch(t.fixture->GetShape(), t.child, t.fixture->GetBody()->GetTransform(), o.fixture->GetShape(),
                        o.child, o.fixture->GetBody()->GetTransform()))
            found.push_back(MakePair(t.collider, o.collider));
    }

    static bool LowerX(const Box& a, const Box& b) { return a.aabb.lowerBound.x < b.aabb.lowerBound.x; }

    // Insertion sort: next to nothing to do on an order that is nearly right.
    static void Resort(std::vector<Box>& list) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            if (!LowerX(list[i], list[i - 1])) continue;
            Box moving = list[i];
            std::size_t j = i;
            for (; j > 0 && LowerX(moving, list[j - 1]); --j) list[j] = list[j - 1];
            list[j] = moving;
        }
    }

    void GatherBoxes() {
        if (!boxesStale) {
            for (Box& b : boxes) b.aabb = BoxOf(b.fixture, b.child, b2_linearSlop);
            Resort(boxes);
            return;
        }
        boxesStale = false;
        boxes.clear();
        anyTrigger = false;
        RankColliders();
        for (Collider* c : colliders) {
            anyTrigger = anyTrigger || c->isTrigger_;
            for (b2Fixture* f : c->fixtures_)
                for (int k = 0; k < f->GetShape()->GetChildCount(); ++k) boxes.push_back({BoxOf(f, k, b2_linearSlop), c, f, k});
        }
        std::sort(boxes.begin(), boxes.end(), LowerX);
        GroupInnerPairs();
    }

    // Colliders on one body keep their places on it: their pairs are tested apart from the
    // sweep, each pair once and its pieces only until one touches, which gives what the sweep's
    // test of every piece and the merge of repeats would.
    struct InnerPiece {
        b2Fixture* fa;
        int childA;
        b2Fixture* fb;
        int childB;
    };
    struct InnerGroup {
        Collider* a;
        Collider* b;
        std::uint32_t first;
        std::uint32_t count;
        // Some piece of one sinks deep into a piece of the other: they touch, and so do their boxes,
        // wherever the body is, while it stays where rounding is far finer than that depth.
        bool overlapDeep;
    };
    static constexpr float kDeepOverlap = 0.05f;
    static constexpr float kDeepReach = 1e4f;

    // How far apart two pieces are in their body's frame, negative when they overlap; unknown
    // (a large number) for kinds other than circles and polygons against a circle.
    static float Separation(const b2Shape* a, const b2Shape* b) {
        if (a->GetType() != b2Shape::e_circle) std::swap(a, b);
        if (a->GetType() != b2Shape::e_circle) return b2_maxFloat;
        const auto& c = *static_cast<const b2CircleShape*>(a);
        if (b->GetType() == b2Shape::e_circle) {
            const auto& d = *static_cast<const b2CircleShape*>(b);
            return (c.m_p - d.m_p).Length() - c.m_radius - d.m_radius;
        }
        if (b->GetType() != b2Shape::e_polygon) return b2_maxFloat;
        const auto& p = *static_cast<const b2PolygonShape*>(b);
        float deepest = -b2_maxFloat;
        for (int i = 0; i < p.m_count; ++i) deepest = std::max(deepest, b2Dot(p.m_normals[i], c.m_p - p.m_vertices[i]));
        if (deepest <= 0.f) return deepest - c.m_radius;
        float nearest = b2_maxFloat;
        for (int i = 0; i < p.m_count; ++i) {
            const b2Vec2 v = p.m_vertices[i];
            const b2Vec2 e = p.m_vertices[i + 1 < p.m_count ? i + 1 : 0] - v;
            const float along = std::clamp(b2Dot(c.m_p - v, e) / b2Dot(e, e), 0.f, 1.f);
            nearest = std::min(nearest, (c.m_p - (v + along * e)).LengthSquared());
        }
        return std::sqrt(nearest) - c.m_radius;
    }
    std::vector<InnerPiece> innerPieces;
    std::vector<InnerGroup> innerGroups;
    std::vector<Collider*> byBody;

    // The body a collider moves with: its rigidbody's, even for triggers kept on a body of their own
    // (that one always stands where the rigidbody does).
    static const b2Body* BodyOf(const Collider& c) {
        return c.attached_ ? c.attached_->body_ : c.fixtures_.front()->GetBody();
    }

    void GroupInnerPairs() {
        innerPieces.clear();
        innerGroups.clear();
        byBody.clear();
        for (Collider* c : colliders)
            if (!c->fixtures_.empty()) byBody.push_back(c);
        // The groups' order is free: the pairs they find are sorted by key afterwards.
        std::sort(byBody.begin(), byBody.end(), [](const Collider* x, const Collider* y) {
            return BodyOf(*x) != BodyOf(*y) ? std::less<const b2Body*>()(BodyOf(*x), BodyOf(*y))
                                            : x->creationId() < y->creationId();
        });
        for (std::size_t from = 0; from < byBody.size();) {
            std::size_t to = from + 1;
            while (to < byBody.size() && BodyOf(*byBody[to]) == BodyOf(*byBody[from])) ++to;
            for (std::size_t i = from; i < to; ++i)
                for (std::size_t j = i + 1; j < to; ++j) {
                    InnerGroup g{byBody[i], byBody[j], static_cast<std::uint32_t>(innerPieces.size()), 0, false};
                    for (b2Fixture* fa : g.a->fixtures_)
                        for (int ka = 0; ka < fa->GetShape()->GetChildCount(); ++ka)
                            for (b2Fixture* fb : g.b->fixtures_)
                                for (int kb = 0; kb < fb->GetShape()->GetChildCount(); ++kb) {
                                    innerPieces.push_back({fa, ka, fb, kb});
                                    g.overlapDeep = g.overlapDeep || Separation(fa->GetShape(), fb->GetShape()) < -kDeepOverlap;
                                }
                    g.count = static_cast<std::uint32_t>(innerPieces.size()) - g.first;
                    innerGroups.push_back(g);
                }
            from = to;
        }
    }

    static bool BoxesMeet(const b2AABB& a, const b2AABB& b) {
        return b.lowerBound.x <= a.upperBound.x && a.lowerBound.x <= b.upperBound.x && b.lowerBound.y <= a.upperBound.y &&
               a.lowerBound.y <= b.upperBound.y;
    }

    void TestInnerPairs() {
        for (const InnerGroup& g : innerGroups) {
            Collider* x = g.a;
            Collider* y = g.b;
            if (!(x->isTrigger_ || y->isTrigger_) || (!x->attached_ && !y->attached_)) continue;
            const bool xLeads = x->isTrigger_ && (!y->isTrigger_ || x->creationId() < y->creationId());
            Collider* trigger = xLeads ? x : y;
            Collider* other = xLeads ? y : x;
            if (!(LayerCollides(trigger->object().layer()) & LayerMask::Only(other->object().layer()).value)) continue;
            if (g.overlapDeep) {
                const b2Vec2 at = BodyOf(*x)->GetPosition();
                if (std::fabs(at.x) <= kDeepReach && std::fabs(at.y) <= kDeepReach) {
                    found.push_back(MakePair(trigger, other));
                    continue;
                }
            }
            for (std::uint32_t k = g.first; k < g.first + g.count; ++k) {
                const InnerPiece& piece = innerPieces[k];
                if (!BoxesMeet(BoxOf(piece.fa, piece.childA, b2_linearSlop), BoxOf(piece.fb, piece.childB, b2_linearSlop)))
                    continue;
                b2Fixture* ft = xLeads ? piece.fa : piece.fb;
                b2Fixture* fo = xLeads ? piece.fb : piece.fa;
                const int ct = xLeads ? piece.childA : piece.childB;
                const int co = xLeads ? piece.childB : piece.childA;
                if (ShapesTouch(ft->GetShape(), ct, ft->GetBody()->GetTransform(), fo->GetShape(), co,
                                fo->GetBody()->GetTransform())) {
                    found.push_back(MakePair(trigger, other));
                    break;
                }
            }
        }
    }

    void RefreshLoose() {
        if (looseStale) {
            looseStale = false;
            looseMoved = true;
            loose.clear();
            for (Collider* c : colliders)
                for (b2Fixture* f : c->fixtures_)
                    if (!InTree(f))
                        for (int k = 0; k < f->GetShape()->GetChildCount(); ++k) loose.push_back({{}, c, f, k});
        }
        if (!looseMoved) return;
        looseMoved = false;
        looseWidest = 0.f;
        for (Box& b : loose) {
            b.aabb = BoxOf(b.fixture, b.child, b2_aabbExtension);
            looseWidest = std::max(looseWidest, b.aabb.upperBound.x - b.aabb.lowerBound.x);
        }
        Resort(loose);
    }

    // What a tree query would report of the fixtures out of the tree, one call per child.
    template <class Report>
    void QueryLoose(const b2AABB& area, Report&& report) {
        RefreshLoose();
        const float from = area.lowerBound.x - looseWidest;
        auto it = std::lower_bound(loose.begin(), loose.end(), from,
                                   [](const Box& b, float x) { return b.aabb.lowerBound.x < x; });
        for (; it != loose.end() && it->aabb.lowerBound.x <= area.upperBound.x; ++it)
            if (b2TestOverlap(it->aabb, area)) report(*it);
    }

    void QueryAll(b2QueryCallback& q, const b2AABB& area) {
        sim.QueryAABB(&q, area);
        QueryLoose(area, [&q](const Box& b) { q.ReportFixture(b.fixture); });
    }

    // The layer table read once a sweep rather than once a box.
    std::array<std::uint32_t, kLayerCount> layerCollides{};

    std::uint32_t LayerCollides(int layer) const {
        return layer >= 0 && layer < kLayerCount ? layerCollides[static_cast<std::size_t>(layer)] : 0u;
    }

    void FindTriggerPairs() {
        found.clear();
        GatherBoxes();
        if (!anyTrigger) return;
        for (int l = 0; l < kLayerCount; ++l) layerCollides[static_cast<std::size_t>(l)] = PhysicsLayers::CollisionMask(l).value;
        // The boxes alone, packed, for the inner loop: it passes over many more than it tests.
        const std::size_t n = boxes.size();
        spans.resize(n);
        spanInfo.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Collider& c = *boxes[i].collider;
            const int layer = c.object().layer();
            spans[i] = boxes[i].aabb;
            spanInfo[i] = {LayerCollides(layer), LayerMask::Only(layer).value,
                           BodyOf(c), c.isTrigger_, c.attached_ != nullptr};
        }
        TestInnerPairs();
        // The triggers apart, in the same order, for the solid boxes: two solid ones never pair.
        triggerSpans.clear();
        triggerAt.clear();
        triggersBefore.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (spanInfo[i].trigger) {
                triggerSpans.push_back(spans[i]);
                triggerAt.push_back(static_cast<std::uint32_t>(i));
            }
            triggersBefore[i] = static_cast<std::uint32_t>(triggerAt.size());
        }
        // A pair reports when one side is a trigger, one side has a body and the layers collide;
        // pieces on one body were tested already.
        auto consider = [&](std::size_t i, const SpanInfo& ai, std::size_t j) {
            const SpanInfo& bi = spanInfo[j];
            if (!(ai.attached || bi.attached) || !(ai.collides & bi.layerBit) || bi.body == ai.body) return;
            TestTriggerPair(i, j);
        };
        const std::size_t triggers = triggerAt.size();
        for (std::size_t i = 0; i < n; ++i) {
            const b2AABB a = spans[i];
            const SpanInfo ai = spanInfo[i];
            if (ai.trigger) {
                for (std::size_t j = i + 1; j < n && spans[j].lowerBound.x <= a.upperBound.x; ++j) {
                    const b2AABB& b = spans[j];
                    if (b.lowerBound.y > a.upperBound.y || b.upperBound.y < a.lowerBound.y) continue;
                    consider(i, ai, j);
                }
            } else {
                for (std::size_t k = triggersBefore[i]; k < triggers && triggerSpans[k].lowerBound.x <= a.upperBound.x; ++k) {
                    const b2AABB& b = triggerSpans[k];
                    if (b.lowerBound.y > a.upperBound.y || b.upperBound.y < a.lowerBound.y) continue;
                    consider(i, ai, triggerAt[k]);
                }
            }
        }
        Normalize(found);
    }

    void FindCollisionPairs() {
        found.clear();
        for (b2Contact* c = sim.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            Collider* a = ColliderOf(c->GetFixtureA());
            Collider* b = ColliderOf(c->GetFixtureB());
            if (!a || !b) continue;
            found.push_back(MakePair(a, b));
        }
        Normalize(found);
    }

    // Each collider's place in creation order, for sorting pairs by bucket instead of by compare.
    // Made again whenever the boxes are, which every collider coming, going or rebuilding forces.
    std::vector<Collider*> byId;
    std::vector<std::uint32_t> bucketStart;
    std::vector<Pair> sorted;

    void RankColliders() {
        byId.assign(colliders.begin(), colliders.end());
        std::sort(byId.begin(), byId.end(), [](const Collider* x, const Collider* y) { return x->creationId() < y->creationId(); });
        for (std::size_t i = 0; i < byId.size(); ++i) byId[i]->pairRank_ = static_cast<std::uint32_t>(i);
    }

    // Sorted by key, one entry per pair: a counting pass by the lower collider's rank, then the
    // few pairs of each lower collider in order of the other.
    void Normalize(std::vector<Pair>& pairs) {
        const std::size_t ranks = byId.size();
        // Few pairs among many colliders (shots in flight): a compare sort beats a pass over every rank.
        if (pairs.size() * 8 < ranks) {
            std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
            pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                        pairs.end());
            return;
        }
        bucketStart.assign(ranks + 1, 0);
        for (const Pair& p : pairs) {
            DUSKREACH_ASSERT(p.a->pairRank_ < ranks && byId[p.a->pairRank_] == p.a, "a pair of an unranked collider");
            ++bucketStart[p.a->pairRank_ + 1];
        }
        for (std::size_t r = 0; r < ranks; ++r) bucketStart[r + 1] += bucketStart[r];
        // Grown as push_back would: the four pair lists trade buffers, so an exact fit would grow again next step.
        if (sorted.capacity() < pairs.size()) sorted.reserve(std::max(pairs.size(), 2 * sorted.capacity()));
        sorted.resize(pairs.size());
        for (const Pair& p : pairs) sorted[bucketStart[p.a->pairRank_]++] = p;
        // Each bucket now starts where the one before it ended.
        std::size_t from = 0;
        for (std::size_t r = 0; r < ranks; ++r) {
            const std::size_t to = bucketStart[r];
            for (std::size_t i = from + 1; i < to; ++i) {
                const Pair moving = sorted[i];
                std::size_t j = i;
                for (; j > from && moving.key.high < sorted[j - 1].key.high; --j) sorted[j] = sorted[j - 1];
                sorted[j] = moving;
            }
            from = to;
        }
        sorted.erase(std::unique(sorted.begin(), sorted.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                     sorted.end());
        pairs.swap(sorted);
    }

    // Appends exits and enters to events and the stays to stays, then makes current the committed set.
    void Diff(std::vector<Pair>& committed, EventKind enter, EventKind exit, bool withStay,
              std::vector<Event>& exits, std::vector<Event>& enters) {
        const std::size_t nc = committed.size(), nf = found.size();
        std::size_t i = 0, j = 0;
        // Both lists are sorted by key: one three-way compare a step of the merge.
        while (i < nc && j < nf) {
            const Pair& c = committed[i];
            const Pair& f = found[j];
            const auto order = c.key <=> f.key;
            if (order < 0) {
                exits.push_back({exit, c.key, c.a, c.b});
                ++i;
            } else if (order > 0) {
                enters.push_back({enter, f.key, f.a, f.b});
                ++j;
            } else {
                if (withStay) stays.push_back({EventKind::TriggerStay, f.key, f.a, f.b});
                ++i;
                ++j;
            }
        }
        for (; i < nc; ++i) exits.push_back({exit, committed[i].key, committed[i].a, committed[i].b});
        for (; j < nf; ++j) enters.push_back({enter, found[j].key, found[j].a, found[j].b});
        committed.swap(found);
    }

    void ReportContacts() {
        triggerExits.clear();
        collisionExits.clear();
        triggerEnters.clear();
        collisionEnters.clear();
        stays.clear();
        FindTriggerPairs();
        Diff(triggerPairs, EventKind::TriggerEnter, EventKind::TriggerExit, true, triggerExits, triggerEnters);
        FindCollisionPairs();
        Diff(collisionPairs, EventKind::CollisionEnter, EventKind::CollisionExit, false, collisionExits,
             collisionEnters);
        const std::uint64_t endedBefore = pairsEnded;
        // Groups are swapped out while they are walked: a callback may end a pair, never step.
        for (std::vector<Event>* group : {&triggerExits, &collisionExits, &triggerEnters, &collisionEnters, &stays}) {
            std::vector<Event> events;
            events.swap(*group);
            for (const Event& e : events) {
                bool exit = e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit;
                Guard guard;
                if (!exit) {
                    guard.impl = this;
                    guard.set = e.kind == EventKind::CollisionEnter ? &collisionPairs : &triggerPairs;
                    guard.key = e.key;
                    guard.endedBefore = endedBefore;
                }
                if (Deliver(e.kind, *e.a, *e.b, guard)) Deliver(e.kind, *e.b, *e.a, guard);
            }
            events.clear();
            group->swap(events);
        }
    }

    void EndPairsOf(Collider& c) {
        std::vector<Event> ended;
        ended.swap(endedSpare);
        struct GiveBack {
            std::vector<Event>& ended;
            std::vector<Event>& spare;
            ~GiveBack() {
                ended.clear();
                if (ended.capacity() > spare.capacity()) spare.swap(ended);
            }
        } giveBack{ended, endedSpare};
        auto take = [&](std::vector<Pair>& pairs, EventKind kind) {
            for (std::size_t i = 0; i < pairs.size();) {
                if (pairs[i].a == &c || pairs[i].b == &c) {
                    ended.push_back({kind, pairs[i].key, pairs[i].a, pairs[i].b});
                    pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
        };
        take(triggerPairs, EventKind::TriggerExit);
        take(collisionPairs, EventKind::CollisionExit);
        if (ended.empty()) return;
        ++pairsEnded;
        const Guard none;
        for (const Event& e : ended) {
            Deliver(e.kind, *e.a, *e.b, none);
            Deliver(e.kind, *e.b, *e.a, none);
        }
    }

    // --- queries ---

    struct OverlapQuery : public b2QueryCallback {
        b2CircleShape probe;
        b2Transform probeXf;
        bool pointOnly = false;
        b2Vec2 point{0.f, 0.f};
        LayerMask mask;
        bool hitTriggers = true;
        std::uint32_t stamp = 0;
        std::vector<Collider*>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (!c || c->queryStamp_ == stamp) return true;
            if (!mask.Contains(c->object().layer()) || (!hitTriggers && c->isTrigger())) return true;
            bool touches = false;
            if (pointOnly) {
                touches = f->TestPoint(point);
            } else {
                const b2Transform& xf = f->GetBody()->GetTransform();
                for (int k = 0; k < f->GetShape()->GetChildCount() && !touches; ++k)
                    touches = ShapesTouch(f->GetShape(), k, xf, &probe, 0, probeXf);
            }
            if (touches) {
                c->queryStamp_ = stamp;
                out->push_back(c);
            }
            return true;
        }
    };

    void CollectOverlaps(Vec2 center, float radius, LayerMask mask, bool pointOnly) {
        overlapScratch.clear();
        if (!(radius >= 0.f)) return;
        Prepare();
        OverlapQuery q;
        q.probe.m_p.SetZero();
        q.probe.m_radius = radius;
        q.probeXf.Set(ToB2(center), 0.f);
        q.pointOnly = pointOnly;
        q.point = ToB2(center);
        q.mask = mask;
        q.hitTriggers = owner->queriesHitTriggers;
        q.stamp = NextStamp();
        q.out = &overlapScratch;
        b2AABB box;
        box.lowerBound = ToB2(center - Vec2{radius, radius});
        box.upperBound = ToB2(center + Vec2{radius, radius});
        QueryAll(q, box);
        ranked.clear();
        for (Collider* c : overlapScratch) ranked.push_back({(c->center() - center).SqrMagnitude(), c->creationId(), c});
    }

    static bool RankLess(const Ranked& x, const Ranked& y) {
        return x.order != y.order ? x.order < y.order : x.id < y.id;
    }

    static bool HitLess(const RaycastHit& x, const RaycastHit& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        return x.collider->creationId() < y.collider->creationId();
    }

    struct CircleCastQuery : public b2QueryCallback {
        b2Vec2 origin{0.f, 0.f};
        float radius = 0.f;
        b2Vec2 translation{0.f, 0.f};
        Vec2 direction{};
        float length = 0.f;
        LayerMask mask;
        bool hitTriggers = true;
        std::vector<RaycastHit>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (!c || !mask.Contains(c->object().layer()) || (!hitTriggers && c->isTrigger())) return true;
            b2CircleShape circle;
            circle.m_p.SetZero();
            circle.m_radius = radius;
            b2DistanceProxy probe;
            probe.Set(&circle, 0);
            b2Transform probeXf(origin, b2Rot(0.f));
            const b2Transform& xf = f->GetBody()->GetTransform();
            for (int k = 0; k < f->GetShape()->GetChildCount(); ++k) {
                b2DistanceProxy target = ExactProxy(f->GetShape(), k);
                b2DistanceOutput dout = ProxyDistance(target, xf, probe, probeXf);
                RaycastHit hit;
                hit.collider = c;
                if (dout.distance < kTouching) {
                    hit.point = FromB2(dout.pointA);
                    Vec2 away = FromB2(origin) - hit.point;
                    hit.normal = away.SqrMagnitude() > 1e-12f ? away.Normalized() : -direction;
                    hit.fraction = 0.f;
                    hit.distance = 0.f;
                    hit.centroid = FromB2(origin);
                } else {
                    if (length <= 0.f) continue;
                    b2ShapeCastInput sin;
                    sin.proxyA = target;
                    sin.proxyB = probe;
                    sin.transformA = xf;
                    sin.transformB = probeXf;
                    sin.translationB = translation;
                    b2ShapeCastOutput sout;
                    if (!b2ShapeCast(&sout, &sin)) continue;
                    hit.normal = FromB2(sout.normal);
                    hit.fraction = sout.lambda;
                    hit.distance = sout.lambda * length;
                    hit.centroid = FromB2(origin) + direction * hit.distance;
                    // Box2D puts its point a skin's width off a polygon; the circle's edge is exact.
                    hit.point = hit.centroid - hit.normal * radius;
                }
                // One hit per collider: its nearest piece.
                auto same = std::find_if(out->begin(), out->end(), [c](const RaycastHit& h) { return h.collider == c; });
                if (same == out->end())
                    out->push_back(hit);
                else if (hit.fraction < same->fraction)
                    *same = hit;
            }
            return true;
        }
    };

    void CollectCircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask) {
        hitScratch.clear();
        if (!(radius >= 0.f)) return;
        Prepare();
        Vec2 dir = direction.Normalized();
        float length = dir == Vec2{} || !(distance > 0.f) ? 0.f : std::min(distance, kUnboundedDistance);
        CircleCastQuery q;
        q.origin = ToB2(origin);
        q.radius = radius;
        q.direction = dir;
        q.length = length;
        q.translation = ToB2(dir * length);
        q.mask = mask;
        q.hitTriggers = owner->queriesHitTriggers;
        q.out = &hitScratch;
        Vec2 end = origin + dir * length;
        b2AABB box;
        box.lowerBound = ToB2(Vec2{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius});
        box.upperBound = ToB2(Vec2{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius});
        QueryAll(q, box);
    }

    Physics* owner = nullptr;
};

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) { impl_->owner = this; }

Physics::~Physics() {
    // Normally empty by now: the world destroys every object before its services.
    for (Collider* c : impl_->colliders) {
        c->registered_ = false;
        c->physics_ = nullptr;
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->ownBody_ = nullptr;
    }
    for (Rigidbody* rb : impl_->bodies) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->triggerBody_ = nullptr;
    }
}

Vec2 Physics::gravity() const { return FromB2(impl_->sim.GetGravity()); }
void Physics::SetGravity(Vec2 gravity) { impl_->sim.SetGravity(ToB2(gravity)); }
int Physics::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int Physics::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void Physics::SyncTransforms() { impl_->SyncTransforms(); }

void Physics::FixedStep() {
    Impl& m = *impl_;
    m.SyncTransforms();
    const float dt = Clock::kFixedDeltaTime;
    for (Rigidbody* rb : m.bodies) {
        if (!rb->moving_) continue;
        if (rb->def_.bodyType == BodyType::Static) {
            rb->moving_ = false;
            continue;
        }
        rb->savedVelocity_ = FromB2(rb->body_->GetLinearVelocity());
        b2Vec2 step = ToB2(rb->moveTarget_) - rb->body_->GetPosition();
        rb->body_->SetLinearVelocity((1.f / dt) * step);
        rb->body_->SetAwake(true);
    }
    m.sim.Step(dt, kVelocityIterations, kPositionIterations);
    for (Rigidbody* rb : m.bodies) {
        bool moved = rb->moving_;
        if (moved) {
            rb->moving_ = false;
            if (rb->def_.bodyType == BodyType::Kinematic)
                rb->body_->SetTransform(ToB2(rb->moveTarget_), rb->body_->GetAngle());
            rb->body_->SetLinearVelocity(ToB2(rb->savedVelocity_));
        }
        // Even one that fell asleep in this step: it may have moved before it did.
        if (rb->def_.bodyType != BodyType::Static) m.SyncTriggerBody(*rb);
        if (rb->def_.bodyType == BodyType::Static || (!moved && !rb->body_->IsAwake())) continue;
        Object& o = rb->object();
        b2Vec2 p = rb->body_->GetPosition();
        o.SetPosition({p.x, p.y, o.position().z});
        if (!rb->def_.freezeRotation) o.SetRotationZ(rb->body_->GetAngle() * kRadToDeg);
        rb->syncedPosition_ = o.position().xy();
        rb->syncedRotation_ = o.rotationZ();
    }
    m.ReportContacts();
}

void Physics::Register(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.physics_ = this;
    c.shapeDirty_ = true;
    c.attached_ = nullptr;
    impl_->colliders.push_back(&c);
    impl_->boxesStale = impl_->looseStale = true;
    impl_->attachmentsDirty = true;
    impl_->shapesDirty = true;
}

void Physics::Unregister(Collider& c) {
    if (!c.registered_) return;
    Impl& m = *impl_;
    m.DestroyFixtures(c);
    if (c.ownBody_) m.sim.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    c.body_ = nullptr;
    c.registered_ = false;
    m.colliders.erase(std::find(m.colliders.begin(), m.colliders.end(), &c));
    m.boxesStale = m.looseStale = true;
    m.EndPairsOf(c);
    c.attached_ = nullptr;
}

void Physics::Register(Rigidbody& rb) {
    if (rb.body_) return;
    Impl& m = *impl_;
    Object& o = rb.object();
    const b2BodyDef def = Impl::BodyDefOf(rb, rb.velocity_, rb.angularVelocity_);
    rb.physics_ = this;
    rb.body_ = m.sim.CreateBody(&def);
    rb.syncedPosition_ = o.position().xy();
    rb.syncedRotation_ = o.rotationZ();
    rb.moving_ = false;
    rb.massDirty_ = true;
    m.massDirty = true;
    m.bodies.push_back(&rb);
    m.attachmentsDirty = true;
}

void Physics::OnBeatsRestarted() {
    Impl& m = *impl_;
    m.boxesStale = true;
    auto older = [](const auto* a, const auto* b) { return a->creationId() < b->creationId(); };
    std::sort(m.bodies.begin(), m.bodies.end(), older);
    std::sort(m.colliders.begin(), m.colliders.end(), older);
    struct Motion {
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        float angularVelocity;
        bool awake;
    };
    std::vector<Motion> kept;
    kept.reserve(m.bodies.size());
    for (Rigidbody* rb : m.bodies)
        kept.push_back({rb->body_->GetPosition(), rb->body_->GetAngle(), rb->body_->GetLinearVelocity(),
                        rb->body_->GetAngularVelocity(), rb->body_->IsAwake()});
    for (Collider* c : m.colliders) {
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->shapeDirty_ = true;
    }
    // Everything the old simulation held goes with it.
    const b2Vec2 gravity = m.sim.GetGravity();
    m.sim.~b2World();
    new (&m.sim) b2World(gravity);
    m.Configure();
    for (std::size_t i = 0; i < m.bodies.size(); ++i) {
        Rigidbody& rb = *m.bodies[i];
        b2BodyDef def = Impl::BodyDefOf(rb, FromB2(kept[i].velocity), kept[i].angularVelocity * kRadToDeg);
        def.position = kept[i].position;
        def.angle = kept[i].angle;
        def.awake = kept[i].awake;
        rb.body_ = m.sim.CreateBody(&def);
        rb.triggerBody_ = nullptr;  // went with the old simulation
        rb.massDirty_ = true;
    }
    m.massDirty = m.attachmentsDirty = m.shapesDirty = m.looseStale = true;
    m.Prepare();
}



void Physics::Unregister(Rigidbody& rb) {
    if (!rb.body_) return;
    Impl& m = *impl_;
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRadToDeg;
    for (Collider* c : m.colliders) {
        if (c->attached_ != &rb) continue;
        m.DestroyFixtures(*c);
        c->attached_ = nullptr;
        c->body_ = nullptr;
        c->shapeDirty_ = true;
        m.shapesDirty = true;
    }
    m.sim.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    if (rb.triggerBody_) m.sim.DestroyBody(rb.triggerBody_);
    rb.triggerBody_ = nullptr;
    rb.moving_ = false;
    m.bodies.erase(std::find(m.bodies.begin(), m.bodies.end(), &rb));
    m.attachmentsDirty = true;
}

void Physics::ColliderChanged(Collider& c) {
    c.shapeDirty_ = true;
    impl_->shapesDirty = true;
}

void Physics::RigidbodyChanged(Rigidbody& rb) {
    rb.massDirty_ = true;
    impl_->massDirty = true;
}

void Physics::BodyTypeChanged(Rigidbody& rb) {
    RigidbodyChanged(rb);
    // Its triggers move on or off the body of their own.
    for (Collider* c : impl_->colliders)
        if (c->attached_ == &rb && c->isTrigger_) ColliderChanged(*c);
}

void Physics::ResolveAttachments() { impl_->ResolveAttachments(); }
void Physics::PrepareShapes() { impl_->Prepare(); }

// --- queries ---

int Physics::OverlapCircle(Vec2 center, float radius, std::span<Collider*> results, LayerMask mask) {
    Impl& m = *impl_;
    m.CollectOverlaps(center, radius, mask, false);
    std::size_t n = std::min(results.size(), m.ranked.size());
    if (n < m.ranked.size())
        std::partial_sort(m.ranked.begin(), m.ranked.begin() + static_cast<std::ptrdiff_t>(n), m.ranked.end(),
                          Impl::RankLess);
    else
        std::sort(m.ranked.begin(), m.ranked.end(), Impl::RankLess);
    for (std::size_t i = 0; i < n; ++i) results[i] = m.ranked[i].collider;
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) {
    Impl& m = *impl_;
    m.CollectOverlaps(center, radius, mask, false);
    std::sort(m.ranked.begin(), m.ranked.end(), Impl::RankLess);
    std::vector<Collider*> out;
    out.reserve(m.ranked.size());
    for (const auto& r : m.ranked) out.push_back(r.collider);
    return out;
}

Collider* Physics::OverlapCircle(Vec2 center, float radius, LayerMask mask) {
    Impl& m = *impl_;
    m.CollectOverlaps(center, radius, mask, false);
    auto it = std::min_element(m.ranked.begin(), m.ranked.end(), Impl::RankLess);
    return it == m.ranked.end() ? nullptr : it->collider;
}

Collider* Physics::OverlapPoint(Vec2 point, LayerMask mask) {
    Impl& m = *impl_;
    m.CollectOverlaps(point, 0.f, mask, true);
    auto it = std::min_element(m.ranked.begin(), m.ranked.end(), Impl::RankLess);
    return it == m.ranked.end() ? nullptr : it->collider;
}

RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    Impl& m = *impl_;
    Vec2 dir = direction.Normalized();
    float length = std::min(distance, kUnboundedDistance);
    if (dir == Vec2{} || !(length > 0.f)) return {};
    m.Prepare();
    struct Ray : public b2RayCastCallback {
        LayerMask mask;
        bool hitTriggers = true;
        RaycastHit best;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider* c = ColliderOf(f);
            if (!c || !mask.Contains(c->object().layer()) || (!hitTriggers && c->isTrigger())) return -1.f;
            bool better = !best.collider || fraction < best.fraction ||
                          (fraction == best.fraction && c->creationId() < best.collider->creationId());
            if (better) {
                best.collider = c;
                best.point = FromB2(point);
                best.normal = FromB2(normal);
                best.fraction = fraction;
            }
            return 1.f;  // keep going: equal fractions must all be seen to break the tie
        }
    } ray;
    ray.mask = mask;
    ray.hitTriggers = queriesHitTriggers;
    const b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * length);
    m.sim.RayCast(&ray, p1, p2);
    b2AABB segment;
    segment.lowerBound = b2Min(p1, p2);
    segment.upperBound = b2Max(p1, p2);
    // As the tree's cast reports: the callback never clips the ray, so each sees the whole of it.
    m.QueryLoose(segment, [&](const Impl::Box& b) {
        b2RayCastInput in{p1, p2, 1.f};
        b2RayCastOutput out;
        if (!b.fixture->RayCast(&out, in, b.child)) return;
        ray.ReportFixture(b.fixture, (1.f - out.fraction) * p1 + out.fraction * p2, out.normal, out.fraction);
    });
    if (ray.best.collider) {
        ray.best.distance = ray.best.fraction * length;
        ray.best.centroid = ray.best.point;
    }
    return ray.best;
}

RaycastHit Physics::Linecast(Vec2 start, Vec2 end, LayerMask mask) {
    Vec2 d = end - start;
    float length = d.Magnitude();
    if (!(length > 0.f)) return {};
    RaycastHit hit = Raycast(start, d, length, mask);
    return hit;
}

RaycastHit Physics::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask) {
    Impl& m = *impl_;
    m.CollectCircleCast(origin, radius, direction, distance, mask);
    auto it = std::min_element(m.hitScratch.begin(), m.hitScratch.end(), Impl::HitLess);
    return it == m.hitScratch.end() ? RaycastHit{} : *it;
}

int Physics::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, std::span<RaycastHit> results,
                        LayerMask mask) {
    Impl& m = *impl_;
    m.CollectCircleCast(origin, radius, direction, distance, mask);
    std::size_t n = std::min(results.size(), m.hitScratch.size());
    if (n < m.hitScratch.size())
        std::partial_sort(m.hitScratch.begin(), m.hitScratch.begin() + static_cast<std::ptrdiff_t>(n),
                          m.hitScratch.end(), Impl::HitLess);
    else
        std::sort(m.hitScratch.begin(), m.hitScratch.end(), Impl::HitLess);
    std::copy_n(m.hitScratch.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<RaycastHit> Physics::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                               LayerMask mask) {
    Impl& m = *impl_;
    m.CollectCircleCast(origin, radius, direction, distance, mask);
    std::sort(m.hitScratch.begin(), m.hitScratch.end(), Impl::HitLess);
    return m.hitScratch;
}

}  // namespace Duskreach::Engine
