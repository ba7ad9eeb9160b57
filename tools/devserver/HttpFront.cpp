/*
 * Serves HTTP connections on a fixed set of workers and takes a worker back from a slow or idle
 * client when others need it. Each accepted connection is one job in WorkerPool; the job waits in
 * awaitRequest, then has httplib parse and answer requests read through a RequestStream. The
 * shared signal is waiting_: the pool changes it as jobs queue and start, while the connection
 * loop, the idle wait and the stream read it. Body size is checked by the declared length before
 * routing, and by the bytes that arrive in readBody.
 */
#include "HttpFront.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace devserver {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest a blocked wait goes before it looks at waiting_ and its deadline again. Shorter
// slices react sooner but wake idle workers more often.
constexpr milliseconds kPollSlice{20};

/// httplib's thread pool, counting the connections that wait for a worker.
class WorkerPool : public httplib::TaskQueue {
  public:
    // The counter is kept by reference and must outlive the pool, whose threads start here and run
    // until shutdown() joins them.
    WorkerPool(std::size_t threads, std::atomic<std::size_t>& waiting) : waiting_(waiting) {
        for (std::size_t i = 0; i < threads; ++i) {
            threads_.emplace_back([this] { work(); });
        }
    }

    void enqueue(std::function<void()> job) override {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            // Raised under the same lock as the queue, so no worker can take the job and lower the
            // count first, which would wrap the unsigned value.
            ++waiting_;
        }
        ready_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& thread : threads_) {
            thread.join();
        }
    }

  private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Only an empty queue ends a worker, so jobs queued before shutdown() still run
                // and get to close their sockets.
                if (jobs_.empty()) {
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
                --waiting_;
            }
            // Runs outside the lock, since a job lasts as long as its connection and would
            // otherwise block enqueue() and the other workers.
            job();
        }
    }

    std::atomic<std::size_t>& waiting_;
    std::vector<std::thread> threads_;
    std::deque<std::function<void()>> jobs_;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool stopping_ = false;
};

/// Waits until `sock` is readable (or writable); false on timeout or error.
bool waitFor(socket_t sock, short events, milliseconds timeout) {
    pollfd one{sock, events, 0};
    int ready = 0;
    do {
        // A negative timeout would make poll wait without end, so it is raised to 0. A hangup
        // counts as ready too; the recv or send that follows reports it.
        ready = ::poll(&one, 1, static_cast<int>(std::max(timeout, milliseconds(0)).count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void describeAddress(const sockaddr_storage& address, socklen_t length, std::string& ip,
                     int& port) {
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    // The numeric flags avoid a name lookup, which could hold up the worker. On failure ip and
    // port keep what the caller had in them.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(),
                    service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host.data();
        port = std::atoi(service.data());
    }
}

/// A connection's reads and writes: buffered across its requests (a client may send the next
/// before the answer), each request capped in bytes and bounded by its deadline.
class RequestStream : public httplib::Stream {
  public:
    RequestStream(socket_t sock, const HttpLimits& limits, const std::atomic<std::size_t>& waiting)
        : sock_(sock), limits_(limits), waiting_(waiting) {}

    /// Starts the next request's clock and byte count; what is buffered counts towards it.
    void startRequest() {
        started_ = SteadyClock::now();
        deadline_ = started_ + limits_.requestDeadline;
        // If the last recv brought 300 bytes and the previous request used 200, the new one starts
        // with 100 already received.
        received_ = filled_ - buffered_;
    }
    bool hasBuffered() const { return buffered_ < filled_; }
    /// A request ran past its deadline or its bytes: the connection is not to be trusted.
    bool cutShort() const { return cutShort_; }

    // The deadline is fixed when the request starts, so a client sending a byte now and then does
    // not extend it. Once graceWhenBusy has passed, a queued connection ends the wait as well.
    // Buffered bytes are readable regardless of either, as they need no waiting.
    bool is_readable() const override {
        if (buffered_ < filled_) {
            return true;
        }
        // Poll in slices, so that a slow request notices others waiting for its worker.
        for (;;) {
            const auto now = SteadyClock::now();
            if (now >= deadline_ || (waiting_ > 0 && now - started_ >= limits_.graceWhenBusy)) {
                return false;
            }
            const auto left = std::chrono::duration_cast<milliseconds>(deadline_ - now);
            if (waitFor(sock_, POLLIN, std::min(left, kPollSlice))) {
                return true;
            }
        }
    }

    // Each write gets a full period of its own, not what is left of the request's deadline, so a
    // request that arrived slowly can still be answered.
    bool is_writable() const override { return waitFor(sock_, POLLOUT, limits_.requestDeadline); }

    // Hands out buffered bytes and calls recv only when there are none, so one call may return
    // less than size. Running out of time or of the byte allowance sets cutShort_, which makes
    // process_and_close_socket end the connection after this request.
    ssize_t read(char* ptr, std::size_t size) override {
        if (buffered_ == filled_) {
            if (received_ >= limits_.maxRequestBytes || !is_readable()) {
                cutShort_ = true;
                return -1;
            }
            // Never asks for more than the request may still send: with a cap of 65536 and 64000
            // received, at most 1536 bytes are taken though the buffer holds 4096.
            const std::size_t room = std::min(buffer_.size(), limits_.maxRequestBytes - received_);
            ssize_t count = 0;
            do {
                count = ::recv(sock_, buffer_.data(), room, 0);
            } while (count < 0 && errno == EINTR);
            // 0 is the peer's orderly close and a negative count a socket error. Neither sets
            // cutShort_, which records only the limits kept here.
            if (count <= 0) {
                return count;
            }
            received_ += static_cast<std::size_t>(count);
            buffered_ = 0;
            filled_ = static_cast<std::size_t>(count);
        }
        const std::size_t count = std::min(size, filled_ - buffered_);
        std::copy_n(buffer_.data() + buffered_, count, ptr);
        buffered_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, std::size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        ssize_t count = 0;
        do {
            // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise
            // SIGPIPE and by default end the process. The count may be less than size.
            count = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (count < 0 && errno == EINTR);
        return count;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            describeAddress(address, length, ip, port);
        }
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            describeAddress(address, length, ip, port);
        }
    }

    socket_t socket() const override { return sock_; }

  private:
    socket_t sock_;
    const HttpLimits& limits_;
    const std::atomic<std::size_t>& waiting_;
    SteadyClock::time_point started_;
    SteadyClock::time_point deadline_;
    std::array<char, 4096> buffer_{};
    // The bytes from buffered_ up to filled_ are received but not yet read; the two are equal when
    // nothing is left.
    std::size_t buffered_ = 0;
    std::size_t filled_ = 0;
    std::size_t received_ = 0;
    bool cutShort_ = false;
};

/// A Content-Length over `cap`, or one that is no number.
bool declaresLongBody(const httplib::Request& req, std::size_t cap) {
    // A chunked body declares no length, so it passes here and is measured by readBody as it
    // arrives.
    if (!req.has_header("Content-Length")) {
        return false;
    }
    const std::string length = req.get_header_value("Content-Length");
    std::size_t value = 0;
    const auto [end, failure] =
        std::from_chars(length.data(), length.data() + length.size(), value);
    // The whole value must be digits: an empty one, 12abc and a number too large for size_t all
    // count as too long. A length equal to the cap is accepted.
    return failure != std::errc() || end != length.data() + length.size() || value > cap;
}

}  // namespace

void refuseUnreadBody(httplib::Response& res, bool tooLong) {
    if (tooLong) {
        res.status = 413;
    }
    // The unread body is still on its way, and on a connection kept open it would be parsed as the
    // next request.
    res.set_header("Connection", "close");
}

HttpFront::HttpFront(HttpLimits limits) : limits_(limits) {
    // httplib owns the pool returned here and calls shutdown() on it when the server stops
    // listening.
    new_task_queue = [this] { return new WorkerPool(limits_.threads, waiting_); };
    set_payload_max_length(limits_.maxBodyBytes);
    // httplib would read and drop a declared body over the cap before it answers.
    set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (declaresLongBody(req, limits_.maxBodyBytes)) {
            refuseUnreadBody(res, true);
            return HandlerResponse::Handled;
        }
        return HandlerResponse::Unhandled;
    });
}

void HttpFront::widenBacklog(int backlog) {
    ::listen(svr_sock_, backlog);
}

bool HttpFront::readBody(const httplib::ContentReader& reader, std::string& body,
                         bool& tooLong) const {
    tooLong = false;
    const bool read = reader([&](const char* data, std::size_t length) {
        // Checked before appending, so body never grows past the cap: with 16384 allowed and 16000
        // held, a piece of 500 stops the reader and the 16000 stay. What body holds at the call
        // counts too, so it should come in empty.
        if (body.size() + length > limits_.maxBodyBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // A false result with tooLong unset means that the reader itself failed.
    return read && !tooLong;
}

// One stream serves the whole connection, so bytes of a following request that came with the
// current one are kept. They have left the socket, where poll can no longer see them, which is why
// hasBuffered() is asked before awaitRequest(). The result is that of the last request, or false
// if none came.
bool HttpFront::process_and_close_socket(socket_t sock) {
    bool served = false;
    RequestStream stream(sock, limits_, waiting_);
    for (std::size_t count = 0;
         count < keep_alive_max_count_ && (stream.hasBuffered() || awaitRequest(sock, count == 0));
         ++count) {
        stream.startRequest();
        // With connections waiting for a worker, this answer is the connection's last.
        const bool last = count + 1 == keep_alive_max_count_ || waiting_ > 0;
        bool closed = false;
        // Passing last lets httplib tell the client that the connection closes after this answer.
        served = process_request(stream, last, closed, nullptr);
        if (!served || closed || last || stream.cutShort()) {
            break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

// Leaves the byte it waited for in the socket, for the stream to read. It also gives up when the
// listening socket is gone, so idle connections do not hold up a stopping server.
bool HttpFront::awaitRequest(socket_t sock, bool fresh) const {
    const auto started = SteadyClock::now();
    const auto deadline = started + limits_.keepAliveIdle;
    // A new connection gets the grace to send its first request; an idle one gets none.
    const auto patience = fresh ? limits_.graceWhenBusy : milliseconds(0);
    while (svr_sock_ != INVALID_SOCKET) {
        const auto now = SteadyClock::now();
        if (now >= deadline) {
            return false;
        }
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - now);
        // The socket is looked at before waiting_, so a request that has already arrived is served
        // even when others are queued.
        if (waitFor(sock, POLLIN, std::min(left, kPollSlice))) {
            return true;
        }
        // Idle while others wait: give the worker back.
        if (waiting_ > 0 && now - started >= patience) {
            return false;
        }
    }
    return false;
}

}  // namespace devserver
