/*
 * Serves the API over HTTP: it turns a form post into an ApiRequest, passes it to api_ and writes
 * the reply as JSON, with a session cookie when a new token is issued. The constructor sets
 * limits, routes and fallback handlers; bind must succeed before run, which blocks until stop.
 * Three atomic flags coordinate run and stop across threads, and a mutex serialises log lines from
 * the workers.
 */
#include "DevServer.h"

#include <fmt/core.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "ApiError.h"

namespace devserver {
namespace {

constexpr std::size_t kMaxLoggedChars = 48;
constexpr std::size_t kTokenChars = 64;
constexpr int kListenBacklog = 256;

bool isSecretField(const std::string& name) {
    return name == "password" || name == "repassword" || name == "facebook";
}

std::string escapedForLog(const std::string& value, std::size_t maxChars = kMaxLoggedChars) {
    std::string out;
    for (std::size_t i = 0; i < value.size() && i < maxChars; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        // Escaping a newline as \x0a keeps an entry on one line; the backslash is escaped too, so
        // typed text cannot pass for an escape. The limit counts input bytes, so the result may be
        // longer.
        if (c < 0x20 || c == 0x7F || c == '\\') {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    if (value.size() > maxChars) {
        out += "...";
    }
    return out;
}

void setJson(httplib::Response& res, const nlohmann::json& body) {
    res.status = 200;
    // With `replace`, invalid UTF-8 becomes the replacement character; the default handler would
    // make dump throw.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

}  // namespace

std::string sessionTokenFrom(const std::string& cookieHeader) {
    // The "=" belongs to the prefix, so a cookie whose name merely begins the same way does not
    // match.
    const std::string name = std::string(DevServer::kSessionCookie) + "=";
    std::size_t at = 0;
    while (at < cookieHeader.size()) {
        // find returns npos for the last cookie, and min turns that into the end of the header. In
        // "a=1; zq_session=..." the first pass reads "a=1", the second drops the space and
        // matches.
        const std::size_t end = std::min(cookieHeader.find(';', at), cookieHeader.size());
        std::string_view part(cookieHeader.data() + at, end - at);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        if (part.starts_with(name)) {
            part.remove_prefix(name.size());
            // The first cookie of this name decides: with a length other than 64 it counts as no
            // session, and later ones are not tried.
            return part.size() == kTokenChars ? std::string(part) : std::string();
        }
        at = end + 1;
    }
    return {};
}

std::string describeFields(const Form::Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (name == "r") {
            continue;
        }
        if (!out.empty()) {
            out += ' ';
        }
        out += escapedForLog(name) + "=" + (isSecretField(name) ? "***" : escapedForLog(value));
    }
    return out;
}

Form::Fields formFields(const httplib::Request& req, const std::string& body) {
    // A name given in both the query and the body is kept twice, which Form refuses when that
    // field is read.
    Form::Fields fields(req.params.begin(), req.params.end());
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        httplib::Params posted;
        // The API route takes a content reader, so httplib leaves the body unparsed and its fields
        // are split here.
        httplib::detail::parse_query_text(body, posted);
        fields.insert(fields.end(), posted.begin(), posted.end());
    }
    return fields;
}

DevServer::DevServer(Api& api, LogSink log, std::size_t threads)
    : DevServer(api, std::move(log), HttpLimits{.threads = threads}) {}

DevServer::DevServer(Api& api, LogSink log, HttpLimits limits)
    : api_(api), log_(std::move(log)), server_(limits) {
    server_.set_keep_alive_max_count(1000);
    server_.set_tcp_nodelay(true);
    // httplib's default is SO_REUSEPORT, which lets a second server share the port unnoticed.
    server_.set_socket_options([](int sock) {
        // SO_REUSEADDR lets a restarted server bind while old connections on the port are still in
        // TIME_WAIT.
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server_.set_read_timeout(10);
    server_.set_write_timeout(10);
    server_.Post(kApiPath,
                 [this](const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader) { serveApi(req, res, reader); });
    server_.Get(kApiPath, [](const httplib::Request&, httplib::Response& res) {
        setJson(res, {{"code", codes::kBadRequest}, {"msg", "Send the action as a form post."}});
    });
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // setJson sets the status to 200, so the original one is saved first and put back
        // afterwards.
        const int status = res.status;
        setJson(res, {{"code", codes::kBadRequest}, {"msg", fmt::format("HTTP {}", status)}});
        res.status = status;
    });
    server_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            // The status becomes 200 here and stays so; the client learns of the failure from the
            // code in the body.
            setJson(res, {{"code", codes::kServerError},
                          {"msg", "The server could not answer. Please try again."}});
        });
}

int DevServer::bind(const std::string& host, int port) {
    // For port 0 the system picks the port and a failure comes back as a value below 1; a given
    // port is bound in the condition below.
    const int bound = port == 0 ? server_.bind_to_any_port(host) : port;
    if (bound <= 0 || (port != 0 && !server_.bind_to_port(host, port))) {
        throw std::runtime_error(fmt::format("cannot listen on {}:{}", host, port));
    }
    server_.widenBacklog(kListenBacklog);
    return bound;
}

void DevServer::run() {
    // started_ is set before stopRequested_ is read, while stop does the reverse. Whatever the
    // interleaving, at least one side sees the other: run skips the loop, or stop goes on to end
    // it.
    started_ = true;
    if (!stopRequested_) {
        server_.listen_after_bind();
    }
    // This frees a stop that is waiting for a loop which was skipped or has already ended.
    finished_ = true;
}

void DevServer::stop() {
    stopRequested_ = true;
    // A later run finds stopRequested_ set and returns without serving.
    if (!started_) {
        return;
    }
    // httplib ignores a stop that comes before its loop has begun, so wait for the loop.
    while (!server_.is_running() && !finished_) {
        std::this_thread::yield();
    }
    server_.stop();
}

void DevServer::serveApi(const httplib::Request& req, httplib::Response& res,
                         const httplib::ContentReader& reader) {
    const auto started = std::chrono::steady_clock::now();
    std::string body;
    bool tooLong = false;
    // On failure the request never reaches the API: the refusal is written and logged without
    // fields, as none were parsed.
    if (!server_.readBody(reader, body, tooLong)) {
        refuseUnreadBody(res, tooLong);
        log(fmt::format("{} POST {} -> {} (body not read)", req.remote_addr, req.path,
                        tooLong ? 413 : res.status));
        return;
    }
    ApiRequest request;
    request.fields = formFields(req, body);
    request.sessionToken = sessionTokenFrom(req.get_header_value("Cookie"));
    const ApiReply reply = api_.handle(request);
    if (!reply.newSessionToken.empty()) {
        // HttpOnly hides the cookie from page scripts, and SameSite=Strict keeps browsers from
        // sending it with cross-site requests.
        res.set_header("Set-Cookie", fmt::format("{}={}; Path=/; HttpOnly; SameSite=Strict",
                                                 kSessionCookie, reply.newSessionToken));
    }
    setJson(res, reply.body);
    // The time includes reading the body, so a slow upload shows up as a slow request.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    log(fmt::format("{} POST {} {} -> {} ({:.1f} ms){}", req.remote_addr, req.path,
                    describeFields(request.fields), reply.code(), ms,
                    reply.fault.empty() ? "" : " fault: " + escapedForLog(reply.fault, 500)));
}

void DevServer::log(const std::string& line) {
    // Requests are served on several threads; the lock lets the sink be written without locking of
    // its own, but the sink must not call back into log.
    std::lock_guard lock(logMutex_);
    log_(line);
}

}  // namespace devserver
