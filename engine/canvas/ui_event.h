#pragma once
// A widget's callback list (a button's onClick, a slider's onValueChanged): listeners run in
// the order they were added; removing all clears the list. Listeners are named by id and are
// copied with the widget. The list is copy-on-write: an invoke runs the listeners as they were
// when it began.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Duskreach::Engine {

template <class... Args>
class UiEvent {
public:
    // Returns an id for RemoveListener.
    int AddListener(std::function<void(Args...)> listener) {
        int id = nextId_++;
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->emplace_back(id, std::move(listener));
        list_ = std::move(next);
        return id;
    }
    void RemoveListener(int id) {
        if (!list_) return;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i].first != id) continue;
            auto next = std::make_shared<List>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = next->empty() ? nullptr : std::move(next);
            return;
        }
    }
    void RemoveAllListeners() { list_.reset(); }
    void Invoke(Args... args) const {
        if (!list_) return;
        std::shared_ptr<const List> snapshot = list_;
        for (const auto& listener : *snapshot) listener.second(args...);
    }
    std::size_t listenerCount() const { return list_ ? list_->size() : 0; }

private:
    using List = std::vector<std::pair<int, std::function<void(Args...)>>>;
    std::shared_ptr<const List> list_;
    int nextId_ = 1;
};

}  // namespace Duskreach::Engine
