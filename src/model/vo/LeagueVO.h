#pragma once
// One league of the model's league table.

#include <nlohmann/json.hpp>

class LeagueVO {
  public:
    /// Copies `id` from `obj` when truthy.
    explicit LeagueVO(const nlohmann::json& obj);

    int id = 0;
};
