#pragma once
// The difficulty choosers as their mode keeps them: stopped when the game is left, and shown
// the mode's figures.

#include <nlohmann/json.hpp>

#include "runtime/core/RefCounted.h"

class IDifficulty : public rt::RefCounted {
  public:
    /// Stops the chooser's timer, if it has one.
    virtual void destroy() = 0;
    /// Shows the figures of the mode; the keys are the chooser's own.
    virtual void update(const nlohmann::json& values) = 0;
};
