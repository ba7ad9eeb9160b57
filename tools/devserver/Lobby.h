#pragma once
// Who is on the game server: one accepted connection per user id, and which of them are in
// the round room. The simulated players count as online and in the room without a connection.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "runtime/net/RtmpServerConnection.h"

namespace devserver {

class Lobby {
  public:
    struct Counts {
        int online = 0;
        int inRoom = 0;
        bool operator==(const Counts&) const = default;
    };

    /// Makes the connection the user's; returns the user's older connection, now forgotten.
    rt::RtmpServerConnectionPtr add(std::int64_t userId, rt::RtmpServerConnectionPtr connection);
    /// Forgets a connection; one that is no member's changes nothing.
    void remove(std::uint64_t connectionId);
    /// The user of a member connection.
    std::optional<std::int64_t> userOf(std::uint64_t connectionId) const;
    /// Joins or leaves the room; false for a connection that is no member's.
    bool setInRoom(std::uint64_t connectionId, bool inRoom);
    void setBots(int bots) { bots_ = bots; }

    Counts counts() const;
    std::vector<rt::RtmpServerConnectionPtr> everyone() const;
    std::vector<rt::RtmpServerConnectionPtr> room() const;

  private:
    struct Member {
        std::int64_t userId = 0;
        rt::RtmpServerConnectionPtr connection;
        bool inRoom = false;
    };

    std::map<std::uint64_t, Member> members_;  // by connection id, oldest first
    std::map<std::int64_t, std::uint64_t> byUser_;
    int inRoom_ = 0;
    int bots_ = 0;
};

}  // namespace devserver
