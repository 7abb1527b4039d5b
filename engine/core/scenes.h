#pragma once
// Named scenes built from code. Loading is asynchronous: progress runs from 0 to 0.9 while the
// scene loads, then the scene is activated (the old scene's objects are destroyed, the new one
// is built) and progress reaches 1.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Duskreach::Engine {

class World;

using SceneBuilder = std::function<void(World&)>;

class SceneLoadOperation {
public:
    const std::string& sceneName() const { return sceneName_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    // While false the scene stays loaded at 0.9 and waits.
    bool allowSceneActivation = true;
    std::function<void(SceneLoadOperation&)> completed;

private:
    friend class Scenes;
    std::string sceneName_;
    float progress_ = 0.f;
    int framesLoading_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class Scenes {
public:
    static constexpr const char* kSurvivorScene = "DontDestroyOnLoad";
    // Frames a load spends before it reaches 0.9.
    static constexpr int kLoadFrames = 3;

    explicit Scenes(World& world) : world_(world) {}

    void Register(std::string name, SceneBuilder builder);
    bool Has(std::string_view name) const;
    const std::string& activeSceneName() const { return active_; }

    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);
    // Activates at once (start-up, tests).
    bool Load(std::string_view name);

    using LoadedListener = std::function<void(const std::string& sceneName)>;
    int AddLoadedListener(LoadedListener listener);
    void RemoveLoadedListener(int id);

    // Counts scene activations in the process: data that keeps run-time state for one scene
    // compares it to know when a new scene has been loaded since it last looked.
    static unsigned long loadGeneration() { return loadGeneration_; }

    // Advances pending loads; the World calls it at the start of each frame.
    void Advance();

private:
    void Activate(const std::string& name);

    World& world_;
    std::string active_ = "Untitled";
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
    std::vector<std::pair<int, LoadedListener>> listeners_;
    int nextListener_ = 1;
    static inline unsigned long loadGeneration_ = 0;
};

}  // namespace Duskreach::Engine
