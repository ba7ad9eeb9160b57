#pragma once
// The payload of a bus event: nothing, a number, a text, a decoded JSON reply, a ranking row,
// a shared record that rows change in place, or a {status, id} pair.

#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

class RankedUserModel;

struct StatusId {
    int status = 0;
    int id = 0;
    bool operator==(const StatusId&) const = default;
};

using EventData =
    std::variant<std::monostate, int, double, std::string, nlohmann::json,
                 std::shared_ptr<RankedUserModel>, StatusId, std::shared_ptr<nlohmann::json>>;
