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

namespace devserver {

class DevServer {
  public:
    static constexpr const char* kApiPath = "/api";
    static constexpr const char* kSessionCookie = "zq_session";

    using LogSink = std::function<void(const std::string& line)>;

    /// `threads` bounds the connections served at once: each keeps its worker while it lives.
    DevServer(Api& api, LogSink log, std::size_t threads = 32);

    httplib::Server& http() { return server_; }

    /// Binds and listens; port 0 takes a free one. Returns the port; throws when it is taken.
    int bind(const std::string& host, int port);
    /// Serves until `stop`, on the calling thread.
    void run();
    /// Ends `run` from any thread; also when `run` has not started yet.
    void stop();

  private:
    /// httplib listens with a backlog of 5, which drops connections when many clients start
    /// at once; this widens it once the socket listens.
    class Listener : public httplib::Server {
      public:
        void widenBacklog(int backlog);
    };

    void serveApi(const httplib::Request& req, httplib::Response& res);
    void log(const std::string& line);

    Api& api_;
    LogSink log_;
    std::mutex logMutex_;
    Listener server_;
    std::atomic<bool> started_ = false;
    std::atomic<bool> finished_ = false;
    std::atomic<bool> stopRequested_ = false;
};

/// The session token from a Cookie header; empty when there is none.
std::string sessionTokenFrom(const std::string& cookieHeader);

/// The request's fields for the log: passwords masked, every value cut short and escaped.
std::string describeFields(const Form::Fields& fields);

}  // namespace devserver
