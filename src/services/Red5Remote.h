#pragma once
// The remoting connection (AMF over HTTP) beside the game-server link, used for one request:
// the number of players online, asked before anybody signs in.

#include <memory>
#include <string>

#include "runtime/net/RemotingClient.h"

class Red5Conn;

class Red5Remote {
  public:
    static inline const std::string GET_USERS = "RemoteClass.getUsers";

    /// Opens the connection to the gateway `url` when it is not empty; results and faults are
    /// announced through `link`'s signals.
    Red5Remote(const std::string& url, Red5Conn& link);

    /// Asks for the number of players online: the result sets `GameValues::onlinePlayers` and
    /// raises `onlinePlayersUpdatedSignal`, a fault raises `red5Error`. Dropped without a
    /// connection.
    void getUsers();

    bool opened() const { return remoting_ != nullptr; }

  private:
    void onUsers(const rt::AmfValue& result);
    void onFault(const rt::RemotingFault& fault);

    Red5Conn& link_;
    std::unique_ptr<rt::RemotingClient> remoting_;
};
