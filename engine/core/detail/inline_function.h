/*
 * Stores a callable of any type behind one signature, with a static table of call, move and
 * destroy functions chosen at construction. The buffer holds either the callable itself or a
 * pointer to a heap copy, and only the table knows which. A null table pointer means empty, so
 * each path that fills or empties the buffer must keep ops_ in step with it.
 */
#pragma once
// A move-only callable that keeps small captures (up to 48 bytes: a handle and a few values)
// inside itself, so pooled things that hold one do not allocate. Larger ones go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Duskreach::Engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: none converts implicitly

    // Leaves out InlineFunction itself, so that moving one picks the move constructor instead of
    // wrapping it in another.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: callables convert implicitly
        using Fn = std::decay_t<F>;
        // A null function or member pointer makes an empty InlineFunction, so the bool test
        // reports it.
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
            if (!f) return;
        }
        // A throwing move also sends a callable to the heap, because moving an InlineFunction is
        // noexcept. With the default capacity, a 40-byte capture stays inline and a 64-byte one is
        // allocated.
        if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Fn>) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            ops_ = &InlineOps<Fn>::kOps;
        } else {
            ::new (static_cast<void*>(buffer_)) Fn*(new Fn(std::forward<F>(f)));
            ops_ = &HeapOps<Fn>::kOps;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Needs a non-empty function, as ops_ is not tested here. The const_cast lets a const
    // InlineFunction run a callable that changes its own captures.
    R operator()(Args... args) const { return ops_->call(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...); }

    void Reset() {
        if (ops_) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* to, void* from);  // move-constructs into `to` and destroys `from`
        void (*destroy)(void*);
    };
    template <class Fn>
    struct InlineOps {
        static R Call(void* p, Args&&... a) { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); }
        static void Move(void* to, void* from) {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops kOps{&Call, &Move, &Destroy};
    };
    template <class Fn>
    struct HeapOps {
        static R Call(void* p, Args&&... a) { return (**static_cast<Fn**>(p))(std::forward<Args>(a)...); }
        // Only the pointer changes hands: the heap callable stays where it is, and the old pointer
        // needs no destructor.
        static void Move(void* to, void* from) { ::new (to) Fn*(*static_cast<Fn**>(from)); }
        static void Destroy(void* p) { delete *static_cast<Fn**>(p); }
        static constexpr Ops kOps{&Call, &Move, &Destroy};
    };

    // Expects this one to be empty, since it overwrites the buffer without destroying anything;
    // assignment calls Reset first. The source ends up empty, so its destructor does not destroy
    // the callable a second time.
    void MoveFrom(InlineFunction& other) {
        if (!other.ops_) return;
        other.ops_->move(buffer_, other.buffer_);
        ops_ = std::exchange(other.ops_, nullptr);
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace Duskreach::Engine
