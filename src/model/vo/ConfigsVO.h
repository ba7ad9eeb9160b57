#pragma once
// The game configuration of the sign-in reply's top level; values not given stay NaN.

#include <limits>
#include <nlohmann/json.hpp>

class ConfigsVO {
  public:
    ConfigsVO() = default;
    /// Copies each known key from `obj` when truthy.
    explicit ConfigsVO(const nlohmann::json& obj);

    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();

    double max_rooms = UNSET;
    double room_opens_1 = UNSET;
    double room_opens_2 = UNSET;
    double round_top_bonnus = UNSET;
    double round_middle_bonnus = UNSET;
    double level_offset = UNSET;
    bool debug = false;
    double round_winner_bonnus = UNSET;
    double question_per_round = UNSET;
    double room_loop = UNSET;
    double round_top_separator = UNSET;
};
