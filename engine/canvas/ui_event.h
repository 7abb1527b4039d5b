#pragma once
// A widget's callback list (a button's onClick, a slider's onValueChanged): listeners run in
// the order they were added; removing all clears the list.
#include "engine/core/event.h"

#include <functional>

namespace Duskreach::Engine {

template <class... Args>
class UiEvent {
public:
    // Returns an id for RemoveListener.
    int AddListener(std::function<void(Args...)> listener) {
        int id = nextId_++;
        event_.Subscribe(kOwner, id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) { event_.Unsubscribe(kOwner, id); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) const { event_.Invoke(args...); }
    std::size_t listenerCount() const { return event_.size(); }

private:
    static constexpr const void* kOwner = nullptr;  // ids alone name listeners, so copies keep working
    Event<Args...> event_;
    int nextId_ = 1;
};

}  // namespace Duskreach::Engine
