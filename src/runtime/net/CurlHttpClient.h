#pragma once
// The HTTP client on libcurl's multi interface: transfers advance only inside poll(), which the
// host calls each frame, so no frame ever waits on the network. Cookies live in memory and are
// shared by every request, so a session cookie set at sign-in goes with later requests.

#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <map>
#include <memory>

namespace rt {

class CurlHttpClient : public IHttpClient {
  public:
    struct Options {
        long connectTimeoutMs = 15000;
        long totalTimeoutMs = 60000;
        /// A longer body ends the transfer with an I/O failure instead of filling memory.
        std::size_t maxBodyBytes = 32 * 1024 * 1024;
    };

    CurlHttpClient() : CurlHttpClient(Options{}) {}
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId postForm(const std::string& url, const FormFields& fields,
                           HttpReplyHandler onReply, HttpFailureHandler onFailure) override;
    HttpRequestId postBytes(const std::string& url, std::vector<std::uint8_t> body,
                            const std::string& contentType, HttpReplyHandler onReply,
                            HttpFailureHandler onFailure) override;
    HttpRequestId get(const std::string& url, HttpReplyHandler onReply,
                      HttpFailureHandler onFailure) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    std::size_t pendingCount() const override { return transfers_.size(); }

  private:
    struct Transfer;

    std::unique_ptr<Transfer> makeTransfer(const std::string& url, HttpReplyHandler onReply,
                                           HttpFailureHandler onFailure);
    HttpRequestId start(std::unique_ptr<Transfer> transfer);
    std::string encodeForm(const FormFields& fields) const;
    void finish(HttpRequestId id, CURLcode result);
    void release();

    Options options_;
    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    CURL* escaper_ = nullptr;
    HttpRequestId nextId_ = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace rt
