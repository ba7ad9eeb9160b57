/*
 * Returns the constant 1; defining ZQ_UPWARD_INCLUDE also includes the header of top().
 */
#include "runtime/base/Base.h"

#ifdef ZQ_UPWARD_INCLUDE
#include "runtime/top/Top.h"
#endif

int base() {
    return 1;
}
