#pragma once
// A typed event: an ordered list of handlers, raised synchronously in subscription order.
// Subscribe returns the handler's scoped connection; the handler is removed when that connection
// ends. A raise walks the handlers that were there when it began, so handlers added during it wait
// for the next raise; a handler disconnected during it is skipped from then on, so a listener that
// dies mid-raise is never called. Handlers removed during a raise stay in the list, disconnected,
// until the outermost raise ends, so neither a raise nor a change to the list copies it. Raising
// with no handler costs nothing, and a raise allocates nothing; handler slots are recycled.
#include "engine/core/connection.h"
#include "engine/core/detail/small_blocks.h"

#include <algorithm>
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
    ~Event() {
        Clear();
        if (!raising_) return;
        // Destroyed by one of its own handlers: the raises under way stop, and the outermost keeps
        // the handlers (the running ones among them) alive until it returns.
        Raise* outermost = raising_;
        for (Raise* r = raising_; r; r = r->outer) {
            r->gone = true;
            outermost = r;
        }
        outermost->orphans = std::move(slots_);
    }

    template <class T>
    [[nodiscard]] Connection Subscribe(T* owner, void (T::*method)(Args...)) {
        auto slot = std::allocate_shared<MethodSlot<T>>(Detail::SmallBlockAllocator<MethodSlot<T>>{});
        slot->owner = owner;
        slot->method = method;
        return Add(std::move(slot));
    }
    template <class F, class = std::enable_if_t<std::is_invocable_v<std::decay_t<F>&, Args...>>>
    [[nodiscard]] Connection Subscribe(F&& handler) {
        using S = CallableSlot<std::decay_t<F>>;
        return Add(std::allocate_shared<S>(Detail::SmallBlockAllocator<S>{}, std::forward<F>(handler)));
    }
    // Disconnects every handler; their connections stay, disconnected.
    void Clear() {
        for (const auto& slot : slots_) {
            slot->connected = false;
            slot->event = nullptr;
        }
        live_ = 0;
        if (raising_)
            removedDuringRaise_ = true;
        else
            slots_.clear();
    }

    void Invoke(Args... args) const {
        if (live_ == 0) return;
        Raise raise{raising_, false, {}};
        raising_ = &raise;
        // Indexed, not iterated: a handler may subscribe another, which can move the list.
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *slots_[i];
            if (!slot.connected) continue;
            slot.call(slot, args...);
            if (raise.gone) return;
        }
        raising_ = raise.outer;
        if (!raising_ && removedDuringRaise_) Compact();
    }

    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }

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
    // Handler lists come and go with every spawned body's parts: kept in recycled blocks.
    using List = std::vector<std::shared_ptr<Slot>, Detail::SmallBlockAllocator<std::shared_ptr<Slot>>>;
    // One raise under way, on the raiser's stack; raises nest when a handler raises the event again.
    struct Raise {
        Raise* outer = nullptr;
        bool gone = false;  // the event was destroyed during it
        List orphans;       // what a destroyed event's handlers leave to the outermost raise
    };

    Connection Add(std::shared_ptr<Slot> slot) {
        slot->event = this;
        slot->detach = &Event::Detach;
        slots_.push_back(slot);
        ++live_;
        return Connection(std::move(slot));
    }
    static void Detach(void* event, ConnectionBlock* block) { static_cast<Event*>(event)->Remove(block); }
    void Remove(const ConnectionBlock* block) {
        --live_;
        // A raise under way may still be walking past it: it is dropped when the raises end.
        if (raising_) {
            removedDuringRaise_ = true;
            return;
        }
        for (std::size_t i = slots_.size(); i-- > 0;)
            if (slots_[i].get() == block) {
                slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Compact() const {
        removedDuringRaise_ = false;
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) { return !slot->connected; });
    }

    mutable List slots_;  // compacted at the end of a raise
    std::size_t live_ = 0;
    mutable Raise* raising_ = nullptr;
    mutable bool removedDuringRaise_ = false;
};

}  // namespace Duskreach::Engine
