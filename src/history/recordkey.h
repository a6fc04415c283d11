#pragma once

#include <vector>

#include "engine/table.h"

namespace dravin {

// The primary-key values of a record image of the table.
inline std::vector<Value> keyOf(const Table& table, const std::vector<Value>& values) {
    std::vector<Value> key;
    for (const auto& name : table.def().primaryKey) {
        key.push_back(values[*table.def().fieldIndex(name)]);
    }
    return key;
}

// Orders keys as the engine orders records.
struct KeyLess {
    bool operator()(const std::vector<Value>& a, const std::vector<Value>& b) const noexcept {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (const int c = compareValues(a[i], b[i]); c != 0) {
                return c < 0;
            }
        }
        return a.size() < b.size();
    }
};

}  // namespace dravin
