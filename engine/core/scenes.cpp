/*
 * Keeps scene builders by name and switches the world from one scene to the next. LoadAsync queues
 * an operation, Advance moves the front one along once per call, and Activate clears the old
 * objects, runs the builder and tells the listeners. Load goes straight to Activate outside a
 * frame and through the queue inside one.
 */
#include "engine/core/scenes.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <algorithm>

namespace Duskreach::Engine {

void Scenes::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Scenes::Has(std::string_view name) const { return builders_.count(std::string(name)) != 0; }

std::shared_ptr<SceneLoadOperation> Scenes::LoadAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = std::string(name);
    if (!Has(name)) {
        Log::Error("Scene '{}' cannot be loaded: no scene of that name exists.", name);
        op->failed_ = true;
        // Done from the start and never queued, so its completed callback is not called.
        op->done_ = true;
        return op;
    }
    pending_.push_back(op);
    return op;
}

bool Scenes::Load(std::string_view name) {
    if (!Has(name)) {
        Log::Error("Scene '{}' cannot be loaded: no scene of that name exists.", name);
        return false;
    }
    if (world_.inFrame()) {
        // Objects may be mid-tick: activate at the start of the next frame instead.
        auto op = LoadAsync(name);
        // Skips the counted frames, but earlier requests in the queue still go first.
        op->framesLoading_ = kLoadFrames;
        op->progress_ = 0.9f;
        return true;
    }
    Activate(std::string(name));
    return true;
}

int Scenes::AddLoadedListener(LoadedListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Scenes::RemoveLoadedListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& p) { return p.first == id; }),
                     listeners_.end());
}

void Scenes::Advance() {
    if (pending_.empty()) return;
    // One load at a time, in request order.
    auto op = pending_.front();
    if (op->framesLoading_ < kLoadFrames) {
        ++op->framesLoading_;
        // With three load frames progress reads 0.3, 0.6, 0.9; the fourth call activates.
        op->progress_ = 0.9f * static_cast<float>(op->framesLoading_) / static_cast<float>(kLoadFrames);
        return;
    }
    if (!op->allowSceneActivation) return;
    // Removed before activation, because a builder or listener may queue another load.
    pending_.erase(pending_.begin());
    Activate(op->sceneName_);
    op->progress_ = 1.f;
    op->done_ = true;
    if (op->completed) op->completed(*op);
}

void Scenes::Activate(const std::string& name) {
    world_.DestroySceneObjects();
    active_ = name;
    // Raised before the builder runs, so code called from it already sees the new generation.
    ++loadGeneration_;
    auto it = builders_.find(name);
    if (it != builders_.end() && it->second) it->second(world_);
    auto listeners = listeners_;  // a listener may remove itself
    for (auto& [id, listener] : listeners) listener(name);
}

}  // namespace Duskreach::Engine
