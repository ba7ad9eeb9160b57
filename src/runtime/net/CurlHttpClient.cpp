/*
 * Runs HTTP requests without blocking on one curl multi handle. A request is built by
 * makeTransfer, completed with its method, body and headers, then handed to start, which stores it
 * in transfers_ under its id. Nothing moves until poll is called, so the owner has to call it
 * repeatedly; it drives curl, gathers ended transfers and passes each to finish, which calls one
 * of the two handlers. Requests that run too long take the same path through expire. Cookies are
 * shared between requests through share_.
 */
#include "runtime/net/CurlHttpClient.h"

#include <stdexcept>

#include "runtime/core/Guard.h"

namespace rt {

namespace {

// Codes without a case, such as the write error of an oversized reply or too many redirects, count
// as Io.
HttpFailureKind failureKind(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailureKind::Dns;
        case CURLE_COULDNT_CONNECT:
            return HttpFailureKind::Connection;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailureKind::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return HttpFailureKind::Tls;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailureKind::InvalidRequest;
        default:
            return HttpFailureKind::Io;
    }
}

}  // namespace

// Everything one request needs until it ends. curl holds raw pointers to this struct, its error
// buffer and its postData, so it lives on the heap and must not change address while the request
// runs.
struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postData;
    std::vector<std::uint8_t> reply;
    std::size_t maxBodyBytes = 0;
    Millis startedAt = 0;
    char error[CURL_ERROR_SIZE] = {};
    HttpReplyHandler onReply;
    HttpFailureHandler onFailure;

    // The easy handle goes first because it still refers to the header list. Both calls accept
    // null, so a partly built Transfer can be destroyed too.
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // A reply of exactly maxBodyBytes passes. With a limit of 10 and 8 bytes stored, a chunk
        // of 3 is refused whole.
        if (transfer->reply.size() + bytes > transfer->maxBodyBytes) {
            return 0;  // curl ends the transfer with a write error
        }
        transfer->reply.insert(transfer->reply.end(), data, data + bytes);
        return bytes;
    }
};

CurlHttpClient::CurlHttpClient(Options options)
    : options_(options), clock_(options.clock ? *options.clock : Clock::main()) {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        throw std::runtime_error("curl_global_init failed");
    }
    multi_ = curl_multi_init();
    share_ = curl_share_init();
    escaper_ = curl_easy_init();
    if (!multi_ || !share_ || !escaper_) {
        // The destructor does not run when a constructor throws, so whatever was created has to be
        // released here.
        release();
        throw std::runtime_error("curl could not be initialised");
    }
    // A cookie set by one reply is sent with later matching requests, although each has its own
    // easy handle. No lock callbacks are installed, so the handles must stay on one thread.
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CurlHttpClient::~CurlHttpClient() {
    // Handles must leave the multi handle before the Transfers that own them are destroyed. No
    // handler is called for requests still running.
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, transfer->easy);
    }
    transfers_.clear();
    release();
}

// The share is released after the easy handles that use it, since curl refuses to free a share in
// use; the global cleanup has to come last.
void CurlHttpClient::release() {
    curl_easy_cleanup(escaper_);
    curl_multi_cleanup(multi_);
    curl_share_cleanup(share_);
    curl_global_cleanup();
}

// Sets what all requests have in common. The caller still adds the method, body and further
// headers before start; if anything throws until then, the unique_ptr frees the handle and the
// list.
std::unique_ptr<CurlHttpClient::Transfer> CurlHttpClient::makeTransfer(
    const std::string& url, HttpReplyHandler onReply, HttpFailureHandler onFailure) {
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        throw std::runtime_error("curl_easy_init failed");
    }
    transfer->id = nextId_++;
    transfer->maxBodyBytes = options_.maxBodyBytes;
    transfer->startedAt = clock_.now();
    transfer->onReply = std::move(onReply);
    transfer->onFailure = std::move(onFailure);

    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Lets poll get from a bare easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Addresses may come from server replies: never let them reach file: or other schemes.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // An empty cookie file turns the cookie engine on without reading any file.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
    // Without this curl waits a second for "100 Continue" before sending a large body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    return transfer;
}

HttpRequestId CurlHttpClient::start(std::unique_ptr<Transfer> transfer) {
    // Set only now because callers append to the list after makeTransfer.
    curl_easy_setopt(transfer->easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
        throw std::runtime_error("curl_multi_add_handle failed");
    }
    const HttpRequestId id = transfer->id;
    transfers_.emplace(id, std::move(transfer));
    return id;
}

// Joins escaped pairs in the order of the container: a field "a b" with the value "1&2" becomes
// a%20b=1%262. Escaping keeps a & or = inside a text from being taken for a separator.
std::string CurlHttpClient::encodeForm(const FormFields& fields) const {
    auto escape = [this](const std::string& text) {
        char* escaped = curl_easy_escape(escaper_, text.data(), static_cast<int>(text.size()));
        if (!escaped) {
            throw std::runtime_error("curl_easy_escape failed");
        }
        // curl allocated the escaped text, so it is copied and given back through curl_free.
        std::string result(escaped);
        curl_free(escaped);
        return result;
    };
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) {
            body += '&';
        }
        body += escape(name) + '=' + escape(value);
    }
    return body;
}

HttpRequestId CurlHttpClient::postForm(const std::string& url, const FormFields& fields,
                                       HttpReplyHandler onReply, HttpFailureHandler onFailure) {
    auto transfer = makeTransfer(url, std::move(onReply), std::move(onFailure));
    transfer->postData = encodeForm(fields);
    // curl keeps this pointer without copying the bytes, so postData must be filled beforehand and
    // left alone until the transfer ends.
    curl_easy_setopt(transfer->easy, CURLOPT_POSTFIELDS, transfer->postData.c_str());
    curl_easy_setopt(transfer->easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->postData.size()));
    transfer->headers =
        curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
    return start(std::move(transfer));
}

HttpRequestId CurlHttpClient::postBytes(const std::string& url, std::vector<std::uint8_t> body,
                                        const std::string& contentType, HttpReplyHandler onReply,
                                        HttpFailureHandler onFailure) {
    auto transfer = makeTransfer(url, std::move(onReply), std::move(onFailure));
    transfer->postData.assign(body.begin(), body.end());
    // The explicit size set next lets the body contain zero bytes, where curl would otherwise stop
    // measuring.
    curl_easy_setopt(transfer->easy, CURLOPT_POSTFIELDS, transfer->postData.data());
    curl_easy_setopt(transfer->easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->postData.size()));
    transfer->headers =
        curl_slist_append(transfer->headers, ("Content-Type: " + contentType).c_str());
    return start(std::move(transfer));
}

HttpRequestId CurlHttpClient::get(const std::string& url, HttpReplyHandler onReply,
                                  HttpFailureHandler onFailure) {
    auto transfer = makeTransfer(url, std::move(onReply), std::move(onFailure));
    curl_easy_setopt(transfer->easy, CURLOPT_HTTPGET, 1L);
    return start(std::move(transfer));
}

// Drops the request without calling either handler. An id that is unknown or already finished is
// ignored, so a handler may cancel its own request.
void CurlHttpClient::cancel(HttpRequestId id) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) {
        return;
    }
    curl_multi_remove_handle(multi_, found->second->easy);
    transfers_.erase(found);
}

void CurlHttpClient::poll() {
    int running = 0;
    // Does the work that is possible now and returns without waiting for the network.
    curl_multi_perform(multi_, &running);

    // Collect first: a handler may start or cancel requests, which changes curl's queue.
    std::vector<std::pair<HttpRequestId, CURLcode>> ended;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Keeps the id and not the pointer, because an earlier handler may cancel this request and
        // destroy its Transfer.
        ended.emplace_back(transfer->id, message->data.result);
    }
    // curl has handed these over already: a handler that throws must not lose the others.
    for (const auto& one : ended) {
        guarded([&] { finish(one.first, one.second); });
    }
    // Runs after the ended transfers are delivered, so a reply that arrived in this poll is not
    // reported as a timeout.
    expire();
}

// Ids are collected first because finish erases from transfers_ and handlers may add to it, which
// would disturb the loop. With lastGuardMs at 1000, a request started at 500 expires once the
// clock reads 1500.
void CurlHttpClient::expire() {
    std::vector<HttpRequestId> expired;
    for (const auto& [id, transfer] : transfers_) {
        if (clock_.now() - transfer->startedAt >= options_.lastGuardMs) {
            expired.push_back(id);
        }
    }
    for (HttpRequestId id : expired) {
        guarded([&] { finish(id, CURLE_OPERATION_TIMEDOUT); });
    }
}

void CurlHttpClient::finish(HttpRequestId id, CURLcode result) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) {
        return;  // cancelled by an earlier handler of this poll
    }
    // Taken out of the map before any handler runs, so the handler can start or cancel requests
    // freely while this Transfer lives until finish returns, even by an exception.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    // Also stops a transfer that expire ends while curl is still working on it.
    curl_multi_remove_handle(multi_, transfer->easy);

    if (result != CURLE_OK) {
        // Prefers curl's detailed text for this transfer; the buffer may be empty, as when expire
        // supplies the code, and then the general text for the code is used.
        std::string message = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
        if (transfer->onFailure) {
            transfer->onFailure(HttpFailure{failureKind(result), std::move(message)});
        }
        return;
    }
    HttpReply reply;
    // An HTTP error status such as 404 is still CURLE_OK, so it reaches onReply and the receiver
    // has to check status.
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(transfer->reply);
    if (transfer->onReply) {
        transfer->onReply(reply);
    }
}

}  // namespace rt
