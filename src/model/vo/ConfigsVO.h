#pragma once
// The game configuration of the sign-in reply's top level; values not given stay NaN.

#include <limits>
#include <nlohmann/json.hpp>

class ConfigsVO {
  public:
    ConfigsVO() = default;
    /// Copies each known key from `obj` when truthy.
    explicit ConfigsVO(const nlohmann::json& obj);

    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    double max_rooms = kUnset;
    double room_opens_1 = kUnset;
    double room_opens_2 = kUnset;
    double round_top_bonnus = kUnset;
    double round_middle_bonnus = kUnset;
    double level_offset = kUnset;
    bool debug = false;
    double round_winner_bonnus = kUnset;
    double question_per_round = kUnset;
    double room_loop = kUnset;
    double round_top_separator = kUnset;
};
