/*
 * Carries each call from encoding to its single outcome. The reply handler sorts what comes back
 * into an HTTP error, an undecodable body, a server fault or a result, and the failure handler
 * turns transport errors into faults. The set of pending ids tracks posts still unanswered; the
 * destructor cancels them because their handlers capture this client.
 */
#include "runtime/net/RemotingClient.h"

#include "runtime/net/RemotingEnvelope.h"

namespace rt {

namespace {

// The first name that holds a string wins. A property of another type is passed over, so a numeric
// code beside a string faultCode yields the faultCode. Without a match the text is empty.
std::string textOf(const AmfValue& value, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        const AmfValue* property = value.property(name);
        if (property && property->isString()) {
            return *property->as<std::string>();
        }
    }
    return "";
}

}  // namespace

RemotingClient::RemotingClient(std::string gatewayUrl, IHttpClient& http)
    : gatewayUrl_(std::move(gatewayUrl)), http_(http) {}

RemotingClient::~RemotingClient() {
    for (HttpRequestId id : pending_) {
        http_.cancel(id);
    }
}

RemotingFault RemotingClient::faultOf(const AmfValue& value) {
    // Flash servers name the fields code and description; Flex gateways faultCode and
    // faultString.
    return RemotingFault{textOf(value, {"code", "faultCode"}),
                         textOf(value, {"description", "faultString", "message"}), value};
}

void RemotingClient::call(const std::string& target, const std::vector<AmfValue>& arguments,
                          ResultHandler onResult, FaultHandler onFault) {
    // The id is known only after postBytes returns, and handlers never run before that.
    auto id = std::make_shared<HttpRequestId>(0);
    // Shared by both handlers below, so an empty fault handler is tolerated on every failure path.
    auto fault = [onFault](RemotingFault failure) {
        if (onFault) {
            onFault(failure);
        }
    };
    *id = http_.postBytes(
        gatewayUrl_, RemotingEnvelope::encodeRequest(target, arguments),
        RemotingEnvelope::kContentType,
        [this, id, onResult, fault](const HttpReply& reply) {
            // This is the last use of a member. What follows works on captures and static
            // functions, so it no longer depends on this client when the caller's handler runs.
            pending_.erase(*id);
            // Only 200 is decoded; even another 2xx status becomes a fault and its body is
            // ignored.
            if (reply.status != 200) {
                fault({RemotingFault::kCallFailed, "HTTP status " + std::to_string(reply.status),
                       AmfUndefined{}});
                return;
            }
            const RemotingDecoded decoded = RemotingEnvelope::decodeReply(reply.body);
            if (!decoded.reply) {
                fault({RemotingFault::kBadVersion, decoded.error, AmfUndefined{}});
            } else if (decoded.reply->kind == RemotingReply::Kind::Fault) {
                fault(faultOf(decoded.reply->value));
            } else if (onResult) {
                onResult(decoded.reply->value);
            }
        },
        [this, id, fault](const HttpFailure& failure) {
            pending_.erase(*id);
            fault({RemotingFault::kCallFailed, failure.message, AmfUndefined{}});
        });
    // Had a handler run before this insert, its erase would have found nothing and a finished id
    // would stay in the set.
    pending_.insert(*id);
}

}  // namespace rt
