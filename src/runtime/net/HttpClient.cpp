#include "runtime/net/HttpClient.h"

#include "runtime/net/CurlHttpClient.h"

namespace rt {

IHttpClient& HttpClient::main() {
    if (replacement_) {
        return *replacement_;
    }
    static CurlHttpClient client;
    return client;
}

void HttpClient::setMain(IHttpClient* client) {
    replacement_ = client;
}

}  // namespace rt
