#pragma once
// The rows of the ranking replies as RankedUserModel: the round rankings of an online game, the
// league table and the global ranking tables, each read by its own rule.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/vo/RankedUserModel.h"

class RankingRows {
  public:
    /// A round ranking: the object rows in order, placed from 1, none when `values` is no list.
    static std::vector<RankedUserModel> ofRound(const nlohmann::json& values);
    /// The league table: every row placed from 1 by its order, none when `values` is no list.
    static std::vector<RankedUserModel> ofLeague(const nlohmann::json& values);
    /// A ranking table: each row at its `ranking`, rows ranked 0 numbered from 1 among
    /// themselves; the points are the percentage too when `pro`.
    static std::vector<RankedUserModel> ofTable(const nlohmann::json& values, bool pro);
    /// A list row's member; null when absent or when the row is no object.
    static nlohmann::json listField(const nlohmann::json& row, const std::string& key);
    /// A list row's `name` as text; "" when absent or null.
    static std::string listName(const nlohmann::json& row);
};
