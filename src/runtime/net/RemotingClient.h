#pragma once
// AMF remoting over HTTP: posts one call per request to a gateway URL through the runtime's
// HTTP client, and hands back its result or its fault. Transport failures and unreadable
// replies come back as faults too, so exactly one handler runs per call, from the host loop.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/net/AmfValue.h"
#include "runtime/net/HttpClient.h"

namespace rt {

struct RemotingFault {
    static inline const std::string kCallFailed = "NetConnection.Call.Failed";
    static inline const std::string kBadVersion = "NetConnection.Call.BadVersion";

    std::string code;
    std::string description;
    /// The fault object as the server sent it (undefined for transport failures).
    AmfValue detail;
};

class RemotingClient {
  public:
    using ResultHandler = std::function<void(const AmfValue&)>;
    using FaultHandler = std::function<void(const RemotingFault&)>;

    explicit RemotingClient(std::string gatewayUrl, IHttpClient& http = HttpClient::main());
    /// Cancels the calls still waiting, so their handlers never run.
    ~RemotingClient();
    RemotingClient(const RemotingClient&) = delete;
    RemotingClient& operator=(const RemotingClient&) = delete;

    void call(const std::string& target, const std::vector<AmfValue>& arguments,
              ResultHandler onResult, FaultHandler onFault);

    const std::string& gatewayUrl() const { return gatewayUrl_; }

  private:
    static RemotingFault faultOf(const AmfValue& value);

    std::string gatewayUrl_;
    IHttpClient& http_;
    std::set<HttpRequestId> pending_;
};

}  // namespace rt
