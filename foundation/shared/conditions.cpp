/*
 * Evaluates the conjunctive form from the top down, from disjunctions to predicates to evaluators,
 * stopping once the result is settled.
 */
#include "foundation/shared/conditions.h"

#include <algorithm>

namespace Duskreach::Foundation {

bool Conditions::Predicate::Check(const Evaluators& evaluators) const {
    for (const IEvaluator* evaluator : evaluators) {
        if (!evaluator) continue;
        const std::optional<bool> answer = evaluator->Evaluate(predicate, parameters);
        // With negate set, an answer of true fails the predicate. No answer decides nothing, and
        // the next evaluator is asked.
        if (answer && *answer == negate) return false;
    }
    return true;
}

bool Conditions::Disjunction::Check(const Evaluators& evaluators) const {
    return std::any_of(or_.begin(), or_.end(), [&](const Predicate& p) { return p.Check(evaluators); });
}

bool Conditions::Check(const Evaluators& evaluators) const {
    return std::all_of(and_.begin(), and_.end(), [&](const Disjunction& d) { return d.Check(evaluators); });
}

}  // namespace Duskreach::Foundation
