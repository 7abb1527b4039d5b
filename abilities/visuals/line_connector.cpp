/*
 * Drives a line renderer with coroutines. ConnectLine and ConnectLines reset the renderer through
 * SetUp and then start either a growing routine, which moves the newest position towards its
 * target each frame and reports on arrival, or an instant one, which sets all positions at once,
 * widens the line and reports from a side routine. Both kinds then keep the line, fade it and
 * deactivate the object. The routines are static and reach the component through a handle, which
 * has to be tested again after a wait because the object can go away meanwhile.
 */
#include "abilities/visuals/line_connector.h"

#include "abilities/visuals/line_connector_so.h"
#include "combat/impact_effect_so.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Duskreach::Abilities::Visuals {

namespace {

// A tip within 0.1 units of its target counts as arrived, since 0.1 * 0.1 = 0.01.
constexpr float kArrived = 0.01f;  // squared distance

float Distance2(Engine::Vec2 a, Engine::Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// A step that covers the remaining distance gives the target itself, so the tip does not
// overshoot. From (0, 0) to (3, 4) the distance is 5, and a step of 1 gives (0.6, 0.8).
Engine::Vec2 MoveTowards(Engine::Vec2 from, Engine::Vec2 to, float step) {
    const float d = std::sqrt(Distance2(from, to));
    if (d <= step || d <= 0.f) return to;
    return {from.x + (to.x - from.x) / d * step, from.y + (to.y - from.y) / d * step};
}

float Dt() { return Engine::Routines::DeltaTime(); }

// How far a growing tip may move this frame; a speed that is not positive connects at once
// rather than never.
float Step(float speed, float factor = 1.f) {
    // Written as a negated test so that NaN lands here too. An infinite step makes MoveTowards
    // return the target; an infinite speed must not reach the product below, where a frame time of
    // zero would turn it into NaN.
    if (!(speed > 0.f) || !std::isfinite(speed)) return std::numeric_limits<float>::infinity();
    return factor * speed * Dt();
}

}  // namespace

void LineConnector::OnCreate() {
    if (!lineRenderer) lineRenderer = object().GetComponent<Engine::LineRenderer>();
    if (const Engine::LineRenderer* line = lineRenderer.get(); line && line->sharedMaterial())
        ownMaterial_ = Engine::Material::CopyOf(*line->sharedMaterial());
}

void LineConnector::SetUp(const LineConnectorSO& so, Engine::Vec3 start) {
    Engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->SetUseWorldSpace(true);
    // Drops the path of the last use, leaving just the start point until the routine sets its
    // positions.
    line->SetPositions({start.xy()});
    // Each use gets a copy, because AlphaFade writes into the renderer's material and would
    // otherwise fade the shared one.
    if (so.lineMaterial)
        line->SetMaterial(Engine::Material::CopyOf(*so.lineMaterial));
    else
        line->SetMaterial(ownMaterial_ ? Engine::Material::CopyOf(*ownMaterial_) : std::make_shared<Engine::Material>("Line"));
    line->SetWidth(so.lineWidth);
    // Set in both cases, so a gradient from an earlier use does not carry over.
    line->SetColorGradient(so.modifyLineColor ? so.lineColorGradient : Engine::Gradient::Constant(Engine::Color::White()));
}

// Lasts until the next SetUp, so it has to be called after ConnectLine or ConnectLines, not
// before.
void LineConnector::ConfigureGradient(Engine::Gradient gradient) {
    if (Engine::LineRenderer* line = lineRenderer.get()) line->SetColorGradient(std::move(gradient));
}

void LineConnector::ConnectLine(So so, Engine::Vec3 start, Engine::Vec3 end, std::function<void()> onConnected) {
    // Without a connector nothing is drawn and onConnected is not called.
    if (!so) return;
    SetUp(*so, start);
    // Deactivating the object ends the routine, along with reports it has not yet made.
    const Engine::RoutineOptions options{.killOnDisable = true};
    if (so->instantConnection)
        Engine::Routines::Start(*this, InstantLine(this, so, start, end, std::move(onConnected)), options);
    else
        Engine::Routines::Start(*this, GrowLine(this, so, start, end, std::move(onConnected)), options);
}

// onConnected gets the index of the reached point in positions, counted from 0 without the start.
void LineConnector::ConnectLines(So so, Engine::Vec3 start, std::vector<Engine::Vec3> positions, std::function<void(int)> onConnected) {
    if (!so) return;
    SetUp(*so, start);
    const Engine::RoutineOptions options{.killOnDisable = true};
    if (so->instantConnection)
        Engine::Routines::Start(*this, InstantChainLine(this, so, start, std::move(positions), std::move(onConnected)), options);
    else
        Engine::Routines::Start(*this, GrowChainLine(this, so, start, std::move(positions), std::move(onConnected)), options);
}

// Does not look at useConnectionVfx; callers that depend on it test it first.
void LineConnector::PlayEffect(const LineConnectorSO& so, Engine::Vec3 at) {
    if (so.connectionVfx) so.connectionVfx->PlayImpactVfx(at);
}

// Starts the fades as separate routines, so that width and alpha can shrink at the same time, and
// returns without waiting for them.
void LineConnector::StartFade(const So& so) {
    const Engine::RoutineOptions options{.killOnDisable = true};
    if (so->shrinkWidth) Engine::Routines::Start(*this, WidthFade(this, so->lineShrinkTime), options);
    if (so->shrinkAlpha) Engine::Routines::Start(*this, AlphaFade(this, so->lineShrinkTime), options);
}

Engine::Routine LineConnector::KeepThenFade(Self self, So so) {
    co_await Engine::WaitSeconds(so->lineLifeTime);
    if (!self) co_return;
    self->StartFade(so);
    // Waits out the fades that StartFade left running. With both shrink flags off the line stays
    // unchanged for this time before it is hidden.
    co_await Engine::WaitSeconds(so->lineShrinkTime);
    if (self) self->object().SetActive(false);
}

// The parameters are taken by value because the coroutine runs on after ConnectLine has returned;
// its frame holds its own share of the connector and its own callback.
Engine::Routine LineConnector::GrowLine(Self self, So so, Engine::Vec3 start, Engine::Vec3 end, std::function<void()> onConnected) {
    Engine::LineRenderer* line = self->lineRenderer.get();
    if (!line) co_return;
    // Two positions on one spot make a line of no length, whose second end, index 1, the loop then
    // moves.
    line->SetPositions({start.xy(), start.xy()});
    if (so->useConnectionVfx) PlayEffect(*so, start);
    Engine::Vec2 tip = start.xy();
    while (Distance2(tip, end.xy()) > kArrived) {
        tip = MoveTowards(tip, end.xy(), Step(so->connectionSpeed));
        if (Engine::LineRenderer* l = self->lineRenderer.get()) l->SetPosition(1, tip);
        co_await Engine::NextFrame();
        if (!self) co_return;
    }
    // The loop may stop up to 0.1 short of the end, so the end is set exactly here.
    if (Engine::LineRenderer* l = self->lineRenderer.get()) l->SetPositions({start.xy(), end.xy()});
    if (onConnected) onConnected();
    if (so->useConnectionVfx) PlayEffect(*so, end);
    co_await KeepThenFade(self, so);
}

Engine::Routine LineConnector::InstantLine(Self self, So so, Engine::Vec3 start, Engine::Vec3 end, std::function<void()> onConnected) {
    if (Engine::LineRenderer* line = self->lineRenderer.get()) line->SetPositions({start.xy(), end.xy()});
    // The report does not hang on the connection effect: callers deal their damage in it.
    std::function<void(int)> report;
    // Wrapped only when set: a wrapper around an empty function would pass the later test and
    // throw std::bad_function_call when called.
    if (onConnected) report = [done = std::move(onConnected)](int) { done(); };
    // Runs beside the width growth, not after it. With effectAtStart false a single line shows its
    // effect at the end point only.
    Engine::Routines::Start(*self, ReportAfter(self, so, start, {end}, false, std::move(report)), {.killOnDisable = true});
    co_await WidthGrowth(self, so->lineGrowthTime, so->lineWidth);
    if (!self) co_return;
    co_await KeepThenFade(self, so);
}

// Ends in KeepThenFade like a single line, so unlike a growing chain it can fade its alpha too.
Engine::Routine LineConnector::InstantChainLine(Self self, So so, Engine::Vec3 start, std::vector<Engine::Vec3> points,
                                                std::function<void(int)> onConnected) {
    if (Engine::LineRenderer* line = self->lineRenderer.get()) {
        std::vector<Engine::Vec2> all{start.xy()};
        for (Engine::Vec3 p : points) all.push_back(p.xy());
        line->SetPositions(std::move(all));
    }
    Engine::Routines::Start(*self, ReportAfter(self, so, start, points, true, std::move(onConnected)), {.killOnDisable = true});
    co_await WidthGrowth(self, so->lineGrowthTime, so->lineWidth);
    if (!self) co_return;
    co_await KeepThenFade(self, so);
}

Engine::Routine LineConnector::ReportAfter(Self self, So so, Engine::Vec3 start, std::vector<Engine::Vec3> points, bool effectAtStart,
                                           std::function<void(int)> onConnected) {
    if (effectAtStart && so->useConnectionVfx) PlayEffect(*so, start);
    // With a growth time of 0.4 seconds the points are reported after 0.2, when the line has about
    // half its width.
    co_await Engine::WaitSeconds(so->lineGrowthTime * 0.5f);
    if (!self) co_return;
    // The points are reported in order in one pass, with no wait between them, however far along
    // the chain they lie.
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (so->useConnectionVfx) PlayEffect(*so, points[k]);
        if (onConnected) onConnected(static_cast<int>(k));
    }
}

Engine::Routine LineConnector::GrowChainLine(Self self, So so, Engine::Vec3 start, std::vector<Engine::Vec3> points,
                                             std::function<void(int)> onConnected) {
    // Awaited as part of this routine, so the life time counts from the arrival at the last point.
    // An empty chain returns at once and is still kept and hidden.
    co_await GrowChain(self, so, start, std::move(points), std::move(onConnected));
    if (!self) co_return;
    co_await Engine::WaitSeconds(so->lineLifeTime);
    if (!self) co_return;
    // A chain fades by width only.
    if (so->shrinkWidth) co_await WidthFade(self, so->lineShrinkTime);
    if (self) self->object().SetActive(false);
}

Engine::Routine LineConnector::GrowChain(Self self, So so, Engine::Vec3 start, std::vector<Engine::Vec3> points,
                                         std::function<void(int)> onConnected) {
    // Guards points[0] below; without points there is no report.
    if (points.empty()) co_return;
    if (Engine::LineRenderer* line = self->lineRenderer.get()) line->SetPositions({start.xy(), start.xy()});
    Engine::Vec2 tip = start.xy();
    // The first segment grows at twice the speed.
    while (Distance2(tip, points[0].xy()) > kArrived) {
        tip = MoveTowards(tip, points[0].xy(), Step(so->connectionSpeed, 2.f));
        if (Engine::LineRenderer* l = self->lineRenderer.get()) l->SetPosition(1, tip);
        co_await Engine::NextFrame();
        if (!self) co_return;
    }
    PlayEffect(*so, points[0]);
    if (onConnected) onConnected(0);
    for (std::size_t k = 1; k < points.size(); ++k) {
        tip = points[k - 1].xy();
        if (Engine::LineRenderer* l = self->lineRenderer.get()) {
            // The start is position 0, so point k sits at position k + 1 and needs k + 2
            // positions: for k = 1 the count is 3 and the tip is index 2. The count goes up first
            // so that the index exists when it is written.
            l->SetPositionCount(static_cast<int>(k) + 2);
            l->SetPosition(static_cast<int>(k) + 1, tip);
        }
        while (Distance2(tip, points[k].xy()) > kArrived) {
            tip = MoveTowards(tip, points[k].xy(), Step(so->connectionSpeed));
            if (Engine::LineRenderer* l = self->lineRenderer.get()) l->SetPosition(static_cast<int>(k) + 1, tip);
            co_await Engine::NextFrame();
            if (!self) co_return;
        }
        PlayEffect(*so, points[k]);
        if (onConnected) onConnected(static_cast<int>(k));
    }
}

Engine::Routine LineConnector::WidthGrowth(Self self, float time, float width) {
    float elapsed = 0.f;
    // A time of zero or less skips the loop and with it the division; the full width is then set
    // at once.
    while (elapsed < time) {
        elapsed += Dt();
        if (Engine::LineRenderer* l = self->lineRenderer.get()) l->SetWidth(std::clamp(elapsed / time, 0.f, 1.f) * width);
        co_await Engine::NextFrame();
        if (!self) co_return;
    }
    if (Engine::LineRenderer* l = self->lineRenderer.get()) l->SetWidth(width);
}

Engine::Routine LineConnector::WidthFade(Self self, float time) {
    float elapsed = 0.f;
    while (elapsed < time) {
        elapsed += Dt();
        // The factor applies to the width already reduced, so the line thins faster than evenly:
        // four steps of a quarter take a width of 1 to 0.75, 0.375, 0.094 and 0.
        if (Engine::LineRenderer* l = self->lineRenderer.get()) l->SetWidth(l->startWidth() * (1.f - std::clamp(elapsed / time, 0.f, 1.f)));
        co_await Engine::NextFrame();
        if (!self) co_return;
    }
}

Engine::Routine LineConnector::AlphaFade(Self self, float time) {
    float elapsed = 0.f;
    while (elapsed < time) {
        elapsed += Dt();
        if (Engine::LineRenderer* l = self->lineRenderer.get()) {
            const std::shared_ptr<Engine::Material> m = l->material();
            if (!m) co_return;
            Engine::Color c = m->color();
            // Computed from the elapsed time alone, so alpha falls evenly from 1, reaching 0.5 at
            // half the time.
            c.a = 1.f - std::clamp(elapsed / time, 0.f, 1.f);
            m->SetColorProperty(c);
        }
        co_await Engine::NextFrame();
        if (!self) co_return;
    }
}

}  // namespace Duskreach::Abilities::Visuals
