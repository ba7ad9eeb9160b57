#pragma once
// The HTTP client on libcurl's multi interface: transfers advance only inside poll(), which the
// host calls each frame, so no frame ever waits on the network. Cookies live in memory and are
// shared by every request, so a session cookie set at sign-in goes with later requests.
// Requests have no time-out of their own: the screen that waits decides when to give up. Only
// a last guard, far beyond any screen's wait, ends a request that never finishes, so that it
// cannot stay open for the whole run; it counts on the clock the screens' timers run on.

#include "runtime/core/Clock.h"
#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <map>
#include <memory>

namespace rt {

class CurlHttpClient : public IHttpClient {
  public:
    struct Options {
        /// A request still open this long on the clock ends with a time-out.
        Millis lastGuardMs = 120000;
        /// The clock of the guard; nullptr: Clock::main().
        Clock* clock = nullptr;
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
    /// Ends the requests open longer than the last guard.
    void expire();
    void release();

    Options options_;
    Clock& clock_;
    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    CURL* escaper_ = nullptr;
    HttpRequestId nextId_ = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace rt
