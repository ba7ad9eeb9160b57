/*
 * Keeps two maps in step: members_ holds the connection and room flag by connection id, and
 * byUser_ leads from a user to that id. add() replaces a user's older connection by way of
 * remove(), so both maps and the running inRoom_ count change together. The simulated players
 * exist as a number alone, added in counts() and absent from the connection lists.
 */
#include "Lobby.h"

namespace devserver {

rt::RtmpServerConnectionPtr Lobby::add(std::int64_t userId,
                                       rt::RtmpServerConnectionPtr connection) {
    rt::RtmpServerConnectionPtr older;
    if (const auto known = byUser_.find(userId); known != byUser_.end()) {
        // Copied out before remove(), which erases both map entries, the one `known` points at
        // included.
        older = members_.at(known->second).connection;
        remove(known->second);
    }
    const std::uint64_t id = connection->id();
    byUser_[userId] = id;
    members_[id] = Member{userId, std::move(connection), false};
    return older;
}

void Lobby::remove(std::uint64_t connectionId) {
    const auto member = members_.find(connectionId);
    if (member == members_.end()) {
        return;
    }
    // The count must drop before the erase, while the member's flag can still be read.
    inRoom_ -= member->second.inRoom ? 1 : 0;
    byUser_.erase(member->second.userId);
    members_.erase(member);
}

std::optional<std::int64_t> Lobby::userOf(std::uint64_t connectionId) const {
    const auto member = members_.find(connectionId);
    return member == members_.end() ? std::nullopt : std::optional(member->second.userId);
}

bool Lobby::setInRoom(std::uint64_t connectionId, bool inRoom) {
    const auto member = members_.find(connectionId);
    if (member == members_.end()) {
        return false;
    }
    if (member->second.inRoom != inRoom) {
        member->second.inRoom = inRoom;
        inRoom_ += inRoom ? 1 : -1;
    }
    return true;
}

Lobby::Counts Lobby::counts() const {
    // With 3 members, 2 of them in the room, and 10 bots this gives 13 online and 12 in the room.
    return {static_cast<int>(members_.size()) + bots_, inRoom_ + bots_};
}

std::vector<rt::RtmpServerConnectionPtr> Lobby::everyone() const {
    std::vector<rt::RtmpServerConnectionPtr> all;
    all.reserve(members_.size());
    for (const auto& [id, member] : members_) {
        all.push_back(member.connection);
    }
    return all;
}

std::vector<rt::RtmpServerConnectionPtr> Lobby::room() const {
    std::vector<rt::RtmpServerConnectionPtr> inRoom;
    inRoom.reserve(inRoom_);
    for (const auto& [id, member] : members_) {
        if (member.inRoom) {
            inRoom.push_back(member.connection);
        }
    }
    return inRoom;
}

}  // namespace devserver
