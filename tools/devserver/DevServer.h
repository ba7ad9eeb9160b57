#pragma once
// The HTTP side of the development server: the API route on cpp-httplib with its session
// cookie and its request log. Further routes (the remoting gateway) are added through `http()`
// before `run`.

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

#include "Api.h"
#include "HttpFront.h"

namespace devserver {

class DevServer {
  public:
    static constexpr const char* kApiPath = "/api";
    static constexpr const char* kSessionCookie = "zq_session";

    using LogSink = std::function<void(const std::string& line)>;

    /// `threads` bounds the connections served at once.
    DevServer(Api& api, LogSink log, std::size_t threads = 32);
    DevServer(Api& api, LogSink log, HttpLimits limits);

    HttpFront& http() { return server_; }

    /// Binds and listens; port 0 takes a free one. Returns the port; throws when it is taken.
    int bind(const std::string& host, int port);
    /// Serves until `stop`, on the calling thread.
    void run();
    /// Ends `run` from any thread; also when `run` has not started yet.
    void stop();

  private:
    void serveApi(const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader& reader);
    void log(const std::string& line);

    Api& api_;
    LogSink log_;
    std::mutex logMutex_;
    HttpFront server_;
    std::atomic<bool> started_ = false;
    std::atomic<bool> finished_ = false;
    std::atomic<bool> stopRequested_ = false;
};

/// The session token from a Cookie header; empty when there is none.
std::string sessionTokenFrom(const std::string& cookieHeader);

/// The query's fields, then the body's when it is a url-encoded form.
Form::Fields formFields(const httplib::Request& req, const std::string& body);

/// The request's fields for the log: passwords masked, every value cut short and escaped.
std::string describeFields(const Form::Fields& fields);

}  // namespace devserver
