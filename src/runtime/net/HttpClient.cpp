#include "runtime/net/HttpClient.h"

#include "runtime/core/Resets.h"
#include "runtime/net/CurlHttpClient.h"

namespace rt {

IHttpClient& HttpClient::main() {
    if (replacement_) {
        return *replacement_;
    }
    // Never destroyed: objects torn down at exit may still cancel their requests on it.
    static CurlHttpClient* client = new CurlHttpClient();
    return *client;
}

void HttpClient::setMain(IHttpClient* client) {
    replacement_ = client;
}

namespace {

const Resets reset{ResetStage::StandIns, [] { HttpClient::setMain(nullptr); }};

}  // namespace

}  // namespace rt
