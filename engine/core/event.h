#pragma once
// A typed event: an ordered list of handlers, raised synchronously in subscription order.
// A member handler is equal to another when both owner and method are the same; Unsubscribe
// removes the last equal registration. The list is copy-on-write: a raise walks the list as it
// was when the raise began, so handlers added during it wait for the next raise and handlers
// removed during it still run. Raising with no handler costs nothing.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Duskreach::Engine {

template <class... Args>
class Event {
public:
    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Add(Entry{owner, KeyOf(method), [owner, method](Args... a) { (owner->*method)(std::forward<Args>(a)...); }});
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        Remove(owner, KeyOf(method));
    }
    void Subscribe(void (*function)(Args...)) {
        Add(Entry{nullptr, KeyOf(function), [function](Args... a) { function(std::forward<Args>(a)...); }});
    }
    void Unsubscribe(void (*function)(Args...)) { Remove(nullptr, KeyOf(function)); }
    // A callable keyed by (owner, tag), for handlers that are not plain methods.
    void Subscribe(const void* owner, int tag, std::function<void(Args...)> handler) {
        Add(Entry{owner, KeyOf(tag), std::move(handler)});
    }
    void Unsubscribe(const void* owner, int tag) { Remove(owner, KeyOf(tag)); }
    // Removes every handler of one owner.
    void UnsubscribeAll(const void* owner) {
        if (!list_) return;
        auto next = std::make_shared<std::vector<Entry>>();
        for (const Entry& e : *list_)
            if (e.owner != owner) next->push_back(e);
        Publish(std::move(next));
    }
    void Clear() { list_.reset(); }

    void Invoke(Args... args) const {
        if (!list_) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = list_;
        for (const Entry& e : *snapshot) e.call(args...);
    }

    bool empty() const { return !list_ || list_->empty(); }
    std::size_t size() const { return list_ ? list_->size() : 0; }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* owner;
        Key key;
        std::function<void(Args...)> call;
    };

    template <class P>
    static Key KeyOf(P p) {
        static_assert(sizeof(P) <= sizeof(Key), "handler key too large");
        Key k{};
        std::memcpy(k.data(), &p, sizeof(P));
        return k;
    }

    void Add(Entry e) {
        auto next = list_ ? std::make_shared<std::vector<Entry>>(*list_) : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(e));
        list_ = std::move(next);
    }
    void Remove(const void* owner, const Key& key) {
        if (!list_) return;
        for (std::size_t i = list_->size(); i-- > 0;) {
            const Entry& e = (*list_)[i];
            if (e.owner == owner && e.key == key) {
                auto next = std::make_shared<std::vector<Entry>>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                Publish(std::move(next));
                return;
            }
        }
    }
    void Publish(std::shared_ptr<std::vector<Entry>> next) {
        if (next->empty())
            list_.reset();
        else
            list_ = std::move(next);
    }

    std::shared_ptr<const std::vector<Entry>> list_;
};

}  // namespace Duskreach::Engine
