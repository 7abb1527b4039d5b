#pragma once
// A callable that keeps small captures (up to Capacity bytes: a few handles and values) inside
// itself, so pooled things and hot paths that hold one do not allocate; larger captures still
// work, on the heap. Used like std::function: empty when default-made or made from nullptr, a
// null pointer or an empty std::function; callable when const. Calling an empty one is a
// programmer error and throws std::bad_function_call, as with std::function.
//
// InlineFunction is move-only and takes move-only callables too; CopyableInlineFunction copies
// freely and takes only copyable callables.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Duskreach::Engine {

template <class Signature, std::size_t Capacity = 48, bool Copyable = false>
class InlineFunction;

template <class Signature, std::size_t Capacity = 48>
using CopyableInlineFunction = InlineFunction<Signature, Capacity, true>;

namespace InlineFunctionDetail {
template <class T>
inline constexpr bool kIsStdFunction = false;
template <class S>
inline constexpr bool kIsStdFunction<std::function<S>> = true;
}  // namespace InlineFunctionDetail

template <class R, class... Args, std::size_t Capacity, bool Copyable>
class InlineFunction<R(Args...), Capacity, Copyable> {
public:
    static constexpr std::size_t kCapacity = Capacity;

    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: none converts implicitly

    template <class F, class Fn = std::decay_t<F>>
        requires(!std::is_same_v<Fn, InlineFunction> && std::is_invocable_r_v<R, Fn&, Args...> &&
                 (!Copyable || std::is_copy_constructible_v<Fn>))
    InlineFunction(F&& f) {  // NOLINT: callables convert implicitly
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> || InlineFunctionDetail::kIsStdFunction<Fn>) {
            if (!f) return;  // an empty one stays empty
        }
        if constexpr (kInline<Fn>) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            ops_ = &InlineOps<Fn>::kOps;
        } else {
            ::new (static_cast<void*>(buffer_)) Fn*(new Fn(std::forward<F>(f)));
            ops_ = &HeapOps<Fn>::kOps;
        }
    }

    InlineFunction(const InlineFunction& other)
        requires Copyable
    {
        if (!other) return;
        other.ops_->copy(buffer_, other.buffer_);
        ops_ = other.ops_;
    }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(const InlineFunction& other)
        requires Copyable
    {
        if (this != &other) {
            InlineFunction copy(other);  // a throwing copy leaves this one as it was
            *this = std::move(copy);
        }
        return *this;
    }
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
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != &kEmptyOps; }
    friend bool operator==(const InlineFunction& f, std::nullptr_t) { return !f; }
    // An empty one calls through kEmptyOps, which throws: no test on the hot path.
    R operator()(Args... args) const { return ops_->call(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...); }

    void Reset() {
        if (*this) {
            ops_->destroy(buffer_);
            ops_ = &kEmptyOps;
        }
    }
    // Whether the callable sits in this object itself rather than on the heap.
    bool stored_inline() const { return ops_->isInline; }

private:
    template <class Fn>
    static constexpr bool kInline = sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<Fn>;

    using CopyFn = void (*)(void* to, const void* from);
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* to, void* from);  // move-constructs into `to` and destroys `from`
        void (*destroy)(void*);
        CopyFn copy;  // null in the move-only flavour
        bool isInline;
    };

    template <class Fn>
    static R Invoke(Fn& fn, Args&&... a) {
        if constexpr (std::is_void_v<R>)
            std::invoke(fn, std::forward<Args>(a)...);  // a result the signature drops
        else
            return std::invoke(fn, std::forward<Args>(a)...);
    }

    template <class Fn>
    struct InlineOps {
        static R Call(void* p, Args&&... a) { return Invoke(*static_cast<Fn*>(p), std::forward<Args>(a)...); }
        static void Copy(void* to, const void* from) { ::new (to) Fn(*static_cast<const Fn*>(from)); }
        static void Move(void* to, void* from) {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr CopyFn CopyOrNull() {
            if constexpr (Copyable) return &Copy;
            else return nullptr;
        }
        static constexpr Ops kOps{&Call, &Move, &Destroy, CopyOrNull(), true};
    };
    template <class Fn>
    struct HeapOps {
        static R Call(void* p, Args&&... a) { return Invoke(**static_cast<Fn**>(p), std::forward<Args>(a)...); }
        static void Copy(void* to, const void* from) { ::new (to) Fn*(new Fn(**static_cast<Fn* const*>(from))); }
        static void Move(void* to, void* from) { ::new (to) Fn*(*static_cast<Fn**>(from)); }
        static void Destroy(void* p) { delete *static_cast<Fn**>(p); }
        static constexpr CopyFn CopyOrNull() {
            if constexpr (Copyable) return &Copy;
            else return nullptr;
        }
        static constexpr Ops kOps{&Call, &Move, &Destroy, CopyOrNull(), false};
    };
    static R CallEmpty(void*, Args&&...) { throw std::bad_function_call(); }
    static void Nothing(void*) {}
    static constexpr Ops kEmptyOps{&CallEmpty, nullptr, &Nothing, nullptr, false};

    void MoveFrom(InlineFunction& other) noexcept {
        if (!other) return;
        other.ops_->move(buffer_, other.buffer_);
        ops_ = std::exchange(other.ops_, &kEmptyOps);
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    const Ops* ops_ = &kEmptyOps;
};

}  // namespace Duskreach::Engine
