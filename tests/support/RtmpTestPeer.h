#pragma once
// A loopback RTMP server for tests on the runtime's own server classes: listens on 127.0.0.1 at
// a free port, answers connect with success, rejection or silence, records what clients send,
// pushes scripted server calls and closes on request. The test polls its io_context.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/net/RtmpServer.h"

namespace rt {

class RtmpTestPeer {
  public:
    enum class ConnectReply { Accept, Reject, Silence };
    static inline const std::string kRejectDescription = "Connection refused by the test peer";

    /// Throws std::runtime_error when no loopback port can be had.
    RtmpTestPeer(asio::io_context& context, Clock& clock);

    std::uint16_t port() const { return server_->port(); }
    /// "rtmp://127.0.0.1:<port>/<app>".
    std::string url(const std::string& app = "zulmo") const;

    void setConnectReply(ConnectReply reply) { reply_ = reply; }

    /// Every connect request, in order: command object and extra arguments.
    const std::vector<RtmpCommand>& connects() const { return connects_; }
    /// Every other command from a client (calls and answers), in order.
    const std::vector<RtmpCommand>& commands() const { return commands_; }
    /// Why connections ended on the client's side (left, dropped for a fault).
    const std::vector<std::string>& endings() const { return endings_; }

    /// A server call to every accepted connection; a transaction id other than 0 asks for an
    /// answer, which shows up in commands() as "_result".
    void push(const std::string& name, std::vector<AmfValue> arguments, double transactionId = 0);
    void ping(std::uint32_t timestamp);
    /// Closes every connection from the server's side.
    void closeAll();
    std::size_t openConnections() const { return server_->connections().size(); }

  private:
    void onConnect(const RtmpServerConnectionPtr& connection, const RtmpCommand& command);

    Ref<RtmpServer> server_;
    ConnectReply reply_ = ConnectReply::Accept;
    std::vector<RtmpCommand> connects_;
    std::vector<RtmpCommand> commands_;
    std::vector<std::string> endings_;
};

}  // namespace rt
