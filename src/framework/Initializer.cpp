/*
 * Stores the continuation before starting the step, so a step may complete synchronously inside
 * start().
 */
#include "framework/Initializer.h"

#include <utility>

void Initializer::init(std::function<void()> continuation) {
    continuation_ = std::move(continuation);
    start();
}

void Initializer::complete() {
    // Emptied before the call, so a nested complete() finds nothing to run.
    auto continuation = std::exchange(continuation_, nullptr);
    if (continuation) {
        continuation();
    }
}
