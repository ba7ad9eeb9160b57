#pragma once
// The payload of a bus event: nothing, a number, a text, a decoded JSON reply, a ranking row,
// a shared record that rows change in place, or a {status, id} pair.

#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

/// A record the bus carries by shared pointer; the model's row types derive from it, so the
/// framework knows none of them.
class EventRecord {
  public:
    virtual ~EventRecord() = default;
};

struct StatusId {
    int status = 0;
    int id = 0;
    bool operator==(const StatusId&) const = default;
};

using EventData =
    std::variant<std::monostate, int, double, std::string, nlohmann::json,
                 std::shared_ptr<EventRecord>, StatusId, std::shared_ptr<nlohmann::json>>;
