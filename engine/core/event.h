#pragma once
// A typed event: an ordered list of handlers, raised synchronously in subscription order.
// Subscribe returns the handler's scoped connection; the handler is removed when that connection
// ends. The list is copy-on-write: a raise walks the list as it was when the raise began, so
// handlers added during it wait for the next raise; a handler disconnected during it is skipped
// from then on, so a listener that dies mid-raise is never called. Raising with no handler costs
// nothing, and a raise allocates nothing.
#include "engine/core/connection.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Duskreach::Engine {

template <class... Args>
class Event {
public:
    Event() = default;
    // Handlers belong to their subscribers, so an event is not copied or moved with them.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Clear(); }

    template <class T>
    [[nodiscard]] Connection Subscribe(T* owner, void (T::*method)(Args...)) {
        auto slot = std::make_shared<MethodSlot<T>>();
        slot->owner = owner;
        slot->method = method;
        return Add(std::move(slot));
    }
    template <class F, class = std::enable_if_t<std::is_invocable_v<std::decay_t<F>&, Args...>>>
    [[nodiscard]] Connection Subscribe(F&& handler) {
        return Add(std::make_shared<CallableSlot<std::decay_t<F>>>(std::forward<F>(handler)));
    }
    // Disconnects every handler; their connections stay, disconnected.
    void Clear() {
        if (!list_) return;
        for (const auto& slot : *list_) {
            slot->connected = false;
            slot->event = nullptr;
        }
        list_.reset();
    }

    void Invoke(Args... args) const {
        if (!list_) return;
        std::shared_ptr<const std::vector<std::shared_ptr<Slot>>> snapshot = list_;
        for (const auto& slot : *snapshot)
            if (slot->connected) slot->call(*slot, args...);
    }

    bool empty() const { return !list_; }
    std::size_t size() const { return list_ ? list_->size() : 0; }

private:
    // The handler lives in its slot, so a raise reaches it with no further indirection.
    struct Slot : ConnectionBlock {
        void (*call)(Slot& self, Args... args) = nullptr;
    };
    template <class T>
    struct MethodSlot : Slot {
        MethodSlot() { this->call = &MethodSlot::Call; }
        static void Call(Slot& self, Args... args) {
            auto& s = static_cast<MethodSlot&>(self);
            (s.owner->*s.method)(std::forward<Args>(args)...);
        }
        T* owner = nullptr;
        void (T::*method)(Args...) = nullptr;
    };
    template <class F>
    struct CallableSlot : Slot {
        template <class G>
        explicit CallableSlot(G&& g) : handler(std::forward<G>(g)) {
            this->call = &CallableSlot::Call;
        }
        static void Call(Slot& self, Args... args) { static_cast<CallableSlot&>(self).handler(std::forward<Args>(args)...); }
        F handler;
    };
    using List = std::vector<std::shared_ptr<Slot>>;

    Connection Add(std::shared_ptr<Slot> slot) {
        slot->event = this;
        slot->detach = &Event::Detach;
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back(slot);
        list_ = std::move(next);
        return Connection(std::move(slot));
    }
    static void Detach(void* event, ConnectionBlock* block) { static_cast<Event*>(event)->Remove(block); }
    void Remove(const ConnectionBlock* block) {
        if (!list_) return;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i].get() != block) continue;
            if (list_->size() == 1) {
                list_.reset();
                return;
            }
            auto next = std::make_shared<List>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = std::move(next);
            return;
        }
    }

    std::shared_ptr<const List> list_;
};

}  // namespace Duskreach::Engine
