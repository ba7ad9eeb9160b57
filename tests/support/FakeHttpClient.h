/*
 * Keeps each started request twice: in a history that never shrinks, and in a waiting list it
 * leaves when it is answered, failed or cancelled. The three start calls all go through record(),
 * which gives out the id, while reply() and fail() both go through take(), which removes the
 * request before its handler runs. Ids count up from 1, which leaves 0 free to mean the oldest
 * waiting request.
 */
#pragma once
// Test double of the HTTP client: records every request and lets the test answer or fail each
// one by hand. Handlers run only from reply()/fail(), never from the call that started them.

#include "runtime/net/HttpClient.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

class FakeHttpClient : public IHttpClient {
  public:
    enum class Method { PostForm, PostBytes, Get };

    struct Request {
        HttpRequestId id = 0;
        Method method = Method::Get;
        std::string url;
        FormFields fields;
        std::vector<std::uint8_t> body;
        std::string contentType;
        HttpReplyHandler onReply;
        HttpFailureHandler onFailure;

        /// Value of the first field named `name`, or "" when there is none.
        std::string field(const std::string& name) const {
            for (const auto& [key, value] : fields) {
                if (key == name) {
                    return value;
                }
            }
            return "";
        }
        // Tells a field sent with an empty value from one that was not sent, since field() gives
        // "" for both.
        bool hasField(const std::string& name) const {
            return std::any_of(fields.begin(), fields.end(),
                               [&](const auto& pair) { return pair.first == name; });
        }
    };

    HttpRequestId postForm(const std::string& url, const FormFields& fields,
                           HttpReplyHandler onReply, HttpFailureHandler onFailure) override {
        // The leading 0 only fills the id's place; record() overwrites it.
        return record(
            {0, Method::PostForm, url, fields, {}, "", std::move(onReply), std::move(onFailure)});
    }
    HttpRequestId postBytes(const std::string& url, std::vector<std::uint8_t> body,
                            const std::string& contentType, HttpReplyHandler onReply,
                            HttpFailureHandler onFailure) override {
        return record({0,
                       Method::PostBytes,
                       url,
                       {},
                       std::move(body),
                       contentType,
                       std::move(onReply),
                       std::move(onFailure)});
    }
    HttpRequestId get(const std::string& url, HttpReplyHandler onReply,
                      HttpFailureHandler onFailure) override {
        return record({0, Method::Get, url, {}, {}, "", std::move(onReply), std::move(onFailure)});
    }
    void cancel(HttpRequestId id) override {
        // Neither handler runs for a cancelled request, though it stays in sent(). An id that is
        // not waiting changes nothing.
        std::erase_if(pending_, [id](const Request& r) { return r.id == id; });
    }
    void poll() override {}
    std::size_t pendingCount() const override { return pending_.size(); }

    /// Every request ever started, in order (answered ones included).
    const std::vector<Request>& sent() const { return sent_; }
    /// Requests still waiting for an answer, oldest first.
    const std::vector<Request>& pending() const { return pending_; }
    // The reference points into the history vector, so it may dangle once another request starts;
    // copy what must outlive that.
    const Request& lastSent() const {
        if (sent_.empty()) {
            throw std::logic_error("FakeHttpClient: nothing was sent");
        }
        return sent_.back();
    }

    /// Answers the pending request `id` (default: the oldest) with a reply.
    void reply(const std::string& body, long status = 200, HttpRequestId id = 0) {
        // The request is held locally and is already off the waiting list, so its handler may
        // start or cancel other requests without disturbing the one being answered.
        Request request = take(id);
        if (request.onReply) {
            request.onReply(HttpReply{status, std::vector<std::uint8_t>(body.begin(), body.end())});
        }
    }
    void fail(HttpFailureKind kind = HttpFailureKind::Connection,
              const std::string& message = "connection refused", HttpRequestId id = 0) {
        // Without a failure handler the request is still used up and nothing is called.
        Request request = take(id);
        if (request.onFailure) {
            request.onFailure(HttpFailure{kind, message});
        }
    }

  private:
    HttpRequestId record(Request request) {
        request.id = nextId_++;
        // The history gets its copy before the move below empties the handlers and strings.
        sent_.push_back(request);
        pending_.push_back(std::move(request));
        return pending_.back().id;
    }
    Request take(HttpRequestId id) {
        // New requests join at the back, so with id 0 the first element matches, which is the
        // oldest. With 2 and 3 waiting, take(0) gives 2 and take(3) gives 3.
        auto found = std::find_if(pending_.begin(), pending_.end(),
                                  [id](const Request& r) { return id == 0 || r.id == id; });
        if (found == pending_.end()) {
            throw std::logic_error("FakeHttpClient: no such pending request");
        }
        // Moved out before the erase, which destroys the element or overwrites it with its
        // successor.
        Request request = std::move(*found);
        pending_.erase(found);
        return request;
    }

    HttpRequestId nextId_ = 1;
    std::vector<Request> sent_;
    std::vector<Request> pending_;
};

}  // namespace rt
