/*
 * Adds one to the result of base(), so top() returns 2.
 */
#include "runtime/top/Top.h"

#include "runtime/base/Base.h"

int top() {
    return base() + 1;
}
