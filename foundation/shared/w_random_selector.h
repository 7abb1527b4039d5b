#pragma once
// A weighted random pick, built for one choice or a short series of them. Draws come from the
// engine's global source over [0, total] inclusive; a draw on the boundary between two items
// goes to the earlier one.
#include "engine/core/random.h"

#include <algorithm>
#include <vector>

namespace Duskreach::Foundation {

template <class T>
class WRandomSelector {
public:
    void AddItem(T item, float weight) {
        items.push_back(std::move(item));
        weights.push_back(weight);
        totalWeight += weight;
    }

    // The selector is left unchanged, so the same item can come again. An empty selector
    // gives T's default value instead of reading outside its list.
    T GetRandomItem() const {
        if (items.empty()) return T{};
        return ItemAt(Engine::Random::Range(0.f, totalWeight));
    }

    // The item a draw r in [0, totalWeight] selects: the first whose running sum reaches r.
    T ItemAt(float r) const {
        if (items.empty()) return T{};
        float sum = 0.f;
        for (std::size_t i = 0; i < items.size(); ++i) {
            sum += weights[i];
            if (r <= sum) return items[i];
        }
        // A running sum that falls just short of the total.
        return items.back();
    }

    bool SelectionContains(const T& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
    int Count() const { return static_cast<int>(items.size()); }
    void Clear() {
        items.clear();
        weights.clear();
        totalWeight = 0.f;
    }

    std::vector<T> items;
    std::vector<float> weights;
    float totalWeight = 0.f;
};

}  // namespace Duskreach::Foundation
