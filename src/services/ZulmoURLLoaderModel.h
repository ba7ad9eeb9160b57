#pragma once
// One pending API request: an HTTP form post that carries the name of its callback event in
// `id`. The HTTP client's callbacks hold a Ref to it until its completion or failure has been
// handled.

#include <functional>
#include <string>

#include "runtime/core/RefCounted.h"
#include "runtime/net/HttpClient.h"

class ZulmoURLLoaderModel : public rt::RefCounted {
  public:
    using CompleteHandler =
        std::function<void(ZulmoURLLoaderModel& loader, const std::string& body)>;
    /// Every failure the transfer reports (connection, DNS, TLS, I/O, time-out) comes here.
    using ErrorHandler = std::function<void(ZulmoURLLoaderModel& loader, const std::string& text)>;

    static rt::Ref<ZulmoURLLoaderModel> create(std::string id = "");

    /// Posts `fields` to `url`; exactly one handler runs, later, from the host loop's poll.
    void load(const std::string& url, const rt::FormFields& fields, CompleteHandler onComplete,
              ErrorHandler onError);

    std::string id;

  private:
    explicit ZulmoURLLoaderModel(std::string id) : id(std::move(id)) {}

    void completed(const rt::HttpReply& reply);
    void failed(const rt::HttpFailure& failure);

    CompleteHandler onComplete_;
    ErrorHandler onError_;
};
