/*
 * Turns five trigger and collision callbacks into entries of a log that the test owns. Recorders
 * on several objects can share one log, which then shows the order of callbacks across them.
 */
#pragma once
// Records the physics callbacks a component receives, with the fixed step they came on.
#include "engine/physics/collider.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace Duskreach::Testing {

struct ContactEvent {
    int step;
    std::string kind;  // "enter", "stay", "exit", "hit", "part"
    std::string self;
    std::string other;
    bool operator==(const ContactEvent&) const = default;
};

struct ContactLog {
    // Nothing here advances step, so the test sets it before each physics step it wants to tell
    // apart.
    int step = 0;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> Of(const std::string& kind) const {
        std::vector<ContactEvent> out;
        for (const auto& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

class ContactRecorder : public Engine::Component {
public:
    // Only a pointer is kept, so the log must outlive the component.
    explicit ContactRecorder(ContactLog& log) : log_(&log) {}
    void OnTriggerEnter(Engine::Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Engine::Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Add("exit", other); }
    void OnCollisionEnter(Engine::Collider& other) override { Add("hit", other); }
    void OnCollisionExit(Engine::Collider& other) override { Add("part", other); }

private:
    void Add(const char* kind, Engine::Collider& other) {
        // The names are copied as strings, so an event stays readable after its objects are gone.
        log_->events.push_back({log_->step, kind, object().name(), other.object().name()});
    }
    ContactLog* log_;
};

}  // namespace Duskreach::Testing
