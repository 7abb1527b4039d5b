#pragma once
// A copyable void() callback that keeps captures of up to 48 bytes (a few handles and values)
// inside itself. Every attack hands one to its targeting and one to each of its effects, so
// keeping them off the heap keeps a fight from allocating; larger captures still work, on the
// heap. Used like std::function: empty when default-made or made from nullptr, callable when
// const, copied freely.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Duskreach::Abilities {

class SmallCallback {
public:
    static constexpr std::size_t kCapacity = 48;

    SmallCallback() = default;
    SmallCallback(std::nullptr_t) {}  // NOLINT: none converts implicitly

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallCallback> &&
                                                std::is_invocable_v<std::decay_t<F>&> &&
                                                std::is_copy_constructible_v<std::decay_t<F>>>>
    SmallCallback(F&& f) {  // NOLINT: callables convert implicitly
        using Fn = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Fn> || std::is_same_v<Fn, std::function<void()>>) {
            if (!f) return;  // an empty function stays empty
        }
        if constexpr (kInline<Fn>) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            ops_ = &InlineOps<Fn>::kOps;
        } else {
            ::new (static_cast<void*>(buffer_)) Fn*(new Fn(std::forward<F>(f)));
            ops_ = &HeapOps<Fn>::kOps;
        }
    }

    SmallCallback(const SmallCallback& other) {
        if (!other.ops_) return;
        other.ops_->copy(buffer_, other.buffer_);
        ops_ = other.ops_;
    }
    SmallCallback(SmallCallback&& other) noexcept { MoveFrom(other); }
    SmallCallback& operator=(const SmallCallback& other) {
        if (this != &other) {
            SmallCallback copy(other);  // a throwing copy leaves this one as it was
            *this = std::move(copy);
        }
        return *this;
    }
    SmallCallback& operator=(SmallCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallCallback& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~SmallCallback() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    friend bool operator==(const SmallCallback& f, std::nullptr_t) { return !f; }
    // Calling an empty callback is a programmer error, as with std::function.
    void operator()() const {
        if (!ops_) throw std::bad_function_call();
        ops_->call(const_cast<unsigned char*>(buffer_));
    }

    void Reset() {
        if (ops_) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }
    // Whether the callable sits in the callback itself rather than on the heap.
    bool stored_inline() const { return ops_ && ops_->isInline; }

private:
    template <class Fn>
    static constexpr bool kInline = sizeof(Fn) <= kCapacity && alignof(Fn) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<Fn>;

    struct Ops {
        void (*call)(void*);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);  // move-constructs into `to` and destroys `from`
        void (*destroy)(void*);
        bool isInline;
    };
    template <class Fn>
    struct InlineOps {
        static void Call(void* p) { (*static_cast<Fn*>(p))(); }
        static void Copy(void* to, const void* from) { ::new (to) Fn(*static_cast<const Fn*>(from)); }
        static void Move(void* to, void* from) {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops kOps{&Call, &Copy, &Move, &Destroy, true};
    };
    template <class Fn>
    struct HeapOps {
        static void Call(void* p) { (**static_cast<Fn**>(p))(); }
        static void Copy(void* to, const void* from) { ::new (to) Fn*(new Fn(**static_cast<Fn* const*>(from))); }
        static void Move(void* to, void* from) { ::new (to) Fn*(*static_cast<Fn**>(from)); }
        static void Destroy(void* p) { delete *static_cast<Fn**>(p); }
        static constexpr Ops kOps{&Call, &Copy, &Move, &Destroy, false};
    };

    void MoveFrom(SmallCallback& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(buffer_, other.buffer_);
        ops_ = std::exchange(other.ops_, nullptr);
    }

    alignas(std::max_align_t) unsigned char buffer_[kCapacity];
    const Ops* ops_ = nullptr;
};

}  // namespace Duskreach::Abilities
