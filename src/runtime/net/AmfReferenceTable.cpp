#include "runtime/net/AmfReferenceTable.h"

#include <string>

namespace rt {

std::size_t AmfReferenceTable::open(const AmfBudget& budget) {
    // Built in place: GCC 12 wrongly warns about a moved temporary's variant at -O3.
    complexes_.emplace_back().treeBefore = budget.treeSize();
    return complexes_.size() - 1;
}

void AmfReferenceTable::close(std::size_t slot, const AmfValue& value, AmfBudget& budget,
                              ByteReader& in) {
    if (!in.ok()) {
        return;
    }
    Complex& entry = complexes_[slot];
    const std::size_t weight = budget.treeSize() - entry.treeBefore;
    // The table keeps its own copy, which costs as much again.
    if (!budget.spendCopy(weight, in)) {
        return;
    }
    entry.value = value;
    entry.weight = weight;
    entry.complete = true;
}

AmfValue AmfReferenceTable::reference(std::size_t index, AmfBudget& budget, ByteReader& in) const {
    if (!in.ok()) {
        return {};
    }
    if (index >= complexes_.size()) {
        in.fail(std::string(format_) + " " + reference_ + " " + std::to_string(index) +
                " to no object");
        return {};
    }
    const Complex& target = complexes_[index];
    if (!target.complete) {
        in.fail(std::string(format_) + " reference to an object that contains it");
        return {};
    }
    if (!budget.spend(target.weight, in)) {
        return {};
    }
    return target.value;
}

}  // namespace rt
