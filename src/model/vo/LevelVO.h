#pragma once
// One level of the sign-in reply's table: its id (from 1) and the score threshold it ends at.

#include <nlohmann/json.hpp>

class LevelVO {
  public:
    /// Copies `id` and `points` from `obj` when truthy.
    explicit LevelVO(const nlohmann::json& obj);

    int id = 0;
    int points = 0;
};
