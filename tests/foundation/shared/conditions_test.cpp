/*
 * Checks how conditions are decided: a predicate is put to the given evaluators, a disjunction
 * needs one predicate that holds, and the whole needs every disjunction to hold. The evaluators
 * here answer from a small table, so each outcome follows from the entries set in the test.
 */
#include "foundation/shared/conditions.h"

#include <gtest/gtest.h>

#include <map>

namespace Duskreach::Foundation {
namespace {

// Answers the predicates it knows.
struct TableEvaluator : IEvaluator {
    std::map<std::string, bool> answers;
    // An unknown predicate gives no answer at all, which the checks below treat differently from
    // the answer false.
    std::optional<bool> Evaluate(const std::string& predicate, const std::vector<std::string>&) const override {
        auto it = answers.find(predicate);
        return it == answers.end() ? std::nullopt : std::optional<bool>(it->second);
    }
};

// Builds a predicate without arguments.
Conditions::Predicate P(std::string name, bool negate = false) { return {std::move(name), {}, negate}; }

TEST(ConditionsTest, PredicatesAskEveryEvaluatorAndHoldWithoutAnAnswer) {
    TableEvaluator silent, yes, no;
    yes.answers["boss"] = true;
    no.answers["boss"] = false;
    const Conditions::Evaluators none{&silent};
    EXPECT_TRUE(P("boss").Check(none));
    EXPECT_TRUE(P("boss", true).Check(none)) << "no answer holds, negated or not";
    EXPECT_TRUE(P("boss").Check({&silent, &yes}));
    // One false answer is enough to fail, even though another evaluator says true.
    EXPECT_FALSE(P("boss").Check({&yes, &no})) << "any answer equal to negate fails it";
    EXPECT_FALSE(P("boss", true).Check({&yes}));
    EXPECT_TRUE(P("boss", true).Check({&no}));
}

TEST(ConditionsTest, AConjunctionOfDisjunctions) {
    TableEvaluator e;
    e.answers = {{"a", true}, {"b", false}};
    const Conditions::Evaluators evaluators{&e};
    EXPECT_TRUE(Conditions{}.Check(evaluators)) << "an empty and holds";
    EXPECT_FALSE(Conditions{{Conditions::Disjunction{}}}.Check(evaluators)) << "an empty or fails";
    // With a true and b false, aOrB holds through a, notB holds and notA fails. The first pair
    // below therefore passes and the second does not.
    const Conditions::Disjunction aOrB{{P("a"), P("b")}}, notA{{P("a", true)}}, notB{{P("b", true)}};
    EXPECT_TRUE((Conditions{{aOrB, notB}}).Check(evaluators));
    EXPECT_FALSE((Conditions{{aOrB, notA}}).Check(evaluators));
}

}  // namespace
}  // namespace Duskreach::Foundation
