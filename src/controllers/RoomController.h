#pragma once
// The state of the round room the online game has joined, kept in step with the game server's
// round and room calls.

#include <vector>

#include "runtime/core/RefCounted.h"
#include "runtime/core/Signal.h"

class Red5Conn;

class RoomController : public rt::RefCounted {
  public:
    /// Follows the link's room and round signals; made after the link (MainModel::RED5), so it
    /// hears them before anybody else. Throws std::logic_error without a link.
    RoomController();
    ~RoomController() override;

    /// Joins `room` and tells the server.
    void signInRoom(int room = 1);
    /// Tells the server the player left, then forgets the room.
    void signOffRoom();

    /// The joined room; -1 none.
    int id = -1;
    /// Players in the room, from the server.
    int players = 0;
    /// -1 none, 0 at round start, then the question count.
    int question = -1;
    /// The current round's id; -1 none.
    int round = -1;

  private:
    rt::Ref<Red5Conn> link_;
    std::vector<rt::ScopedConnection> subscriptions_;
};
