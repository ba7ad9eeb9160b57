/*
 * Each limit is checked before its counter moves, so a refused charge fails the reader and leaves
 * the totals as they were.
 */
#include "runtime/net/AmfBudget.h"

namespace rt {

bool AmfBudget::enter(ByteReader& in) {
    if (depth_ >= limits_.maxDepth) {
        in.fail("AMF values nested deeper than " + std::to_string(limits_.maxDepth));
        return false;
    }
    ++depth_;
    return true;
}

bool AmfBudget::spend(std::size_t bytes, ByteReader& in) {
    if (!spendCopy(bytes, in)) {
        return false;
    }
    tree_ += bytes;
    return true;
}

bool AmfBudget::spendCopy(std::size_t bytes, ByteReader& in) {
    // spent_ never exceeds the limit, so this subtraction cannot wrap, whereas adding bytes to
    // spent_ could.
    if (bytes > limits_.maxDecodedBytes - spent_) {
        in.fail("AMF data decodes larger than " + std::to_string(limits_.maxDecodedBytes) +
                " bytes");
        return false;
    }
    spent_ += bytes;
    return true;
}

}  // namespace rt
