#pragma once
// A predicate in conjunctive form: every disjunction must hold, and a disjunction holds when one
// of its predicates does. Predicates are named and answered by evaluators; a predicate no
// evaluator answers holds.
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Foundation {

class IEvaluator {
public:
    virtual ~IEvaluator() = default;
    // True or false, or no answer when the evaluator does not know the predicate.
    virtual std::optional<bool> Evaluate(const std::string& predicate, const std::vector<std::string>& parameters) const = 0;
};

struct Conditions {
    using Evaluators = std::vector<const IEvaluator*>;

    struct Predicate {
        std::string predicate;
        std::vector<std::string> parameters;
        bool negate = false;
        // The first answer equal to negate makes it false; otherwise it holds.
        bool Check(const Evaluators& evaluators) const;
    };

    struct Disjunction {
        std::vector<Predicate> or_;  // "or" is taken by the language
        // False when empty.
        bool Check(const Evaluators& evaluators) const;
    };

    std::vector<Disjunction> and_;  // "and" is taken by the language
    // True when empty.
    bool Check(const Evaluators& evaluators) const;
};

}  // namespace Duskreach::Foundation
