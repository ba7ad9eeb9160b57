#pragma once
// Limits one decode of untrusted AMF may spend: nesting depth and decoded size. References copy
// their target, so the size budget also stops small inputs that expand through references.

#include <cstddef>
#include <cstdint>

#include "runtime/net/AmfValue.h"
#include "runtime/net/ByteReader.h"

namespace rt {

struct AmfLimits {
    int maxDepth = 64;
    /// Rough memory of the decoded tree, reference-table copies included.
    std::size_t maxDecodedBytes = std::size_t{16} << 20;
};

class AmfBudget {
  public:
    explicit AmfBudget(AmfLimits limits) : limits_(limits) {}

    /// Enters one level of nesting; fails `in` when that goes too deep.
    bool enter(ByteReader& in);
    void leave() { --depth_; }
    /// Charges `bytes` of the decoded tree; fails `in` when the budget is spent.
    bool spend(std::size_t bytes, ByteReader& in);
    /// Charges a reference table's copy, which is not part of the tree.
    bool spendCopy(std::size_t bytes, ByteReader& in);
    /// The tree decoded so far: a subtree's weight is the growth while reading it.
    std::size_t treeSize() const { return tree_; }

    /// Reads one value, charged as a node one level deeper: `readMarked` reads what follows
    /// the marker byte it is given. The undefined value once `in` has failed.
    template <typename ReadMarked>
    AmfValue readValue(ByteReader& in, ReadMarked readMarked) {
        const std::uint8_t marker = in.u8();
        if (!in.ok() || !spend(sizeof(AmfValue), in) || !enter(in)) {
            return {};
        }
        AmfValue value = readMarked(marker);
        leave();
        if (!in.ok()) {
            return {};
        }
        return value;
    }

  private:
    AmfLimits limits_;
    int depth_ = 0;
    std::size_t spent_ = 0;
    std::size_t tree_ = 0;
};

}  // namespace rt
