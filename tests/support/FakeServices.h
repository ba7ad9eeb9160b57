#pragma once
// The fakes a screen fixture puts in place of the network, the reachability check, the sealed
// store and the game server's connections, as members a fixture inherits.

#include "runtime/net/HttpClient.h"
#include "runtime/net/Reachability.h"
#include "runtime/store/EncryptedStore.h"
#include "services/Red5Conn.h"
#include "support/FakeEncryptedStore.h"
#include "support/FakeHttpClient.h"
#include "support/FakeReachability.h"
#include "support/FakeRtmpConnectionFactory.h"

namespace test_support {

class FakeServices {
  public:
    /// Puts the fakes in place (resetProcessState takes them away).
    void useFakeServices() {
        rt::HttpClient::setMain(&http);
        rt::Reachability::setMain(&network);
        rt::EncryptedStore::setMain(&store);
        Red5Conn::setConnectionFactory(connections.factory());
    }

    rt::FakeHttpClient http;
    rt::FakeReachability network{true};
    rt::FakeEncryptedStore store;
    rt::FakeRtmpConnectionFactory connections;
};

}  // namespace test_support
