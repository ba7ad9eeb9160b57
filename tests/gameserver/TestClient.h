#pragma once
// A game client over loopback as the game makes it: the runtime's RTMP connection with a user
// id as the connect argument, recording every server call with the server clock's time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameTestServer.h"
#include "runtime/core/Clock.h"
#include "runtime/net/RtmpConnection.h"

namespace devserver::test {

class TestClient : public rt::IRtmpClient {
  public:
    struct Received {
        std::string name;
        rt::AmfArray values;
        std::int64_t atMs = 0;
    };

    explicit TestClient(GameTestServer& server);

    /// Connects with `argument` as the connect argument; waits for the first status.
    std::string connect(const rt::AmfValue& argument, const std::string& app = "zulmo");
    /// Connects as the user and expects success.
    bool connectAs(std::int64_t userId);
    void call(const std::string& name, std::vector<rt::AmfValue> arguments = {});
    /// Asks for the time to the next round and waits for the answer: every push the server
    /// sent before it has arrived by then. Returns the answer.
    rt::AmfArray sync();

    /// The calls received other than the answers to sync(), in order, as "name [values]".
    std::vector<std::string> pushes() const;
    std::vector<Received> received;
    std::vector<std::string> statuses;

    rt::AmfValue onServerCall(const std::string& name,
                              const std::vector<rt::AmfValue>& arguments) override;

  private:
    GameTestServer& server_;
    rt::Clock clientClock_;
    rt::Ref<rt::RtmpConnection> connection_;
    int answers_ = 0;
    rt::AmfArray lastAnswer_;
};

/// "name [a, b]" for a call: numbers as integers, texts quoted.
std::string describe(const std::string& name, const rt::AmfArray& values);

}  // namespace devserver::test
