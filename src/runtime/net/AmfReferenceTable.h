#pragma once
// The complex values one AMF reader has read, for the references that copy them. A value's
// slot is taken before its body is read, so a reference from inside it is refused, and every
// copy is charged to the decode's budget.

#include <cstddef>
#include <vector>

#include "runtime/net/AmfBudget.h"
#include "runtime/net/AmfValue.h"
#include "runtime/net/ByteReader.h"

namespace rt {

class AmfReferenceTable {
  public:
    /// `format` and `reference` name the table in failures ("AMF3", "object reference").
    AmfReferenceTable(const char* format, const char* reference)
        : format_(format), reference_(reference) {}

    /// Takes the next slot before a complex value's body is read.
    std::size_t open(const AmfBudget& budget);
    /// Fills `slot` with the value read since open(), unless `in` has failed.
    void close(std::size_t slot, const AmfValue& value, AmfBudget& budget, ByteReader& in);
    /// A copy of the value at `index`, or a failure of `in`.
    AmfValue reference(std::size_t index, AmfBudget& budget, ByteReader& in) const;

  private:
    struct Complex {
        AmfValue value;
        std::size_t treeBefore = 0;
        std::size_t weight = 0;
        bool complete = false;
    };

    const char* format_;
    const char* reference_;
    std::vector<Complex> complexes_;
};

}  // namespace rt
