#pragma once
// A callable kept together with the one argument it is to be called with: an action or a
// function, of no argument or of one (the context). Invoking it the wrong way (a result asked
// of an action, a result of another type) logs "Delegate type not supported" and gives nothing.
//
//     Closure greet = Closure::Create([](std::any who) { Say(std::any_cast<std::string>(who)); }, std::string("Ada"));
//     greet.Invoke();
#include <any>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Duskreach::Foundation {

class Closure {
public:
    using Action = std::function<void()>;
    using ActionOf = std::function<void(const std::any&)>;
    using Func = std::function<std::any()>;
    using FuncOf = std::function<std::any(const std::any&)>;
    using Delegate = std::variant<std::monostate, Action, ActionOf, Func, FuncOf>;

    Closure() = default;
    Closure(Delegate del, std::any context) : del(std::move(del)), context(std::move(context)) {}

    static Closure Create(Action action) { return Closure(std::move(action), {}); }
    // From an action or a function of one argument, by what the callable returns.
    template <class F>
    static Closure Create(F callable, std::any context) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::any&>>)
            return Closure(ActionOf(std::move(callable)), std::move(context));
        else
            return Closure(FuncOf([f = std::move(callable)](const std::any& c) -> std::any { return f(c); }),
                           std::move(context));
    }
    // The name is spelled so.
    template <class F>
    static Closure Creat(F func) {
        return Closure(Func([f = std::move(func)]() -> std::any { return f(); }), {});
    }

    // Calls an action; false, with the error logged, for anything else.
    bool Invoke() const;

    // The result of a function returning T; none, with the error logged, for anything else.
    template <class T>
    std::optional<T> Invoke() const {
        std::any result;
        if (const Func* f = std::get_if<Func>(&del))
            result = (*f)();
        else if (const FuncOf* g = std::get_if<FuncOf>(&del))
            result = (*g)(context);
        if (const T* value = std::any_cast<T>(&result)) return *value;
        NotSupported();
        return std::nullopt;
    }

    Delegate del;
    std::any context;

private:
    static void NotSupported();
};

}  // namespace Duskreach::Foundation
