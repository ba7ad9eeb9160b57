#pragma once
// What the game needs of an RTMP connection to its server, so tests can put a fake in its
// place. Every report (status, server call) comes later from the host loop's poll, never from
// inside the call that caused it; a handler may drop the connection object while it runs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/RefCounted.h"
#include "runtime/net/AmfValue.h"
#include "runtime/net/RtmpStatus.h"

namespace rt {

/// The object that answers the server's calls.
class IRtmpClient {
  public:
    virtual ~IRtmpClient() = default;
    /// A call from the server by name; when the server asked for an answer it gets the
    /// returned value.
    virtual AmfValue onServerCall(const std::string& name,
                                  const std::vector<AmfValue>& arguments) = 0;
};

using RtmpStatusHandler = std::function<void(const RtmpStatus&)>;

class IRtmpConnection : public RefCounted {
  public:
    /// Replaces the status handler; an empty one detaches it.
    virtual void setStatusHandler(RtmpStatusHandler handler) = 0;
    /// The object server calls go to (not owned; nullptr for none).
    virtual void setClient(IRtmpClient* client) = 0;

    /// Opens a connection to an "rtmp://host[:port]/app" URL, passing `arguments` after the
    /// command object of the connect call. An attempt still open is dropped first.
    virtual void connect(const std::string& url, std::vector<AmfValue> arguments) = 0;
    /// A call without a result handler; dropped unless the connection is open.
    virtual void call(const std::string& name, std::vector<AmfValue> arguments) = 0;
    /// Ends the connection or attempt. A close asked for by the owner reports no status.
    virtual void close() = 0;
    virtual bool connected() const = 0;
};

using RtmpConnectionFactory = std::function<Ref<IRtmpConnection>()>;

}  // namespace rt
