/*
 * Runs one form post and passes its outcome to one of two stored handlers, emptying both fields
 * before the call.
 */
#include "services/ZulmoURLLoaderModel.h"

#include <utility>

rt::Ref<ZulmoURLLoaderModel> ZulmoURLLoaderModel::create(std::string id) {
    return rt::Ref<ZulmoURLLoaderModel>::adopt(new ZulmoURLLoaderModel(std::move(id)));
}

void ZulmoURLLoaderModel::load(const std::string& url, const rt::FormFields& fields,
                               CompleteHandler onComplete, ErrorHandler onError) {
    onComplete_ = std::move(onComplete);
    onError_ = std::move(onError);
    // Both callbacks copy this Ref, so the loader stays alive while the post is pending even if
    // the caller drops its own.
    const rt::Ref<ZulmoURLLoaderModel> self(this);
    rt::HttpClient::main().postForm(
        url, fields, [self](const rt::HttpReply& reply) { self->completed(reply); },
        [self](const rt::HttpFailure& failure) { self->failed(failure); });
}

// An HTTP error status with a body is a reply like any other: its body is parsed as usual.
void ZulmoURLLoaderModel::completed(const rt::HttpReply& reply) {
    // Moved out first, so a handler may call load again on this loader without losing the new
    // handlers.
    auto handler = std::exchange(onComplete_, nullptr);
    onError_ = nullptr;
    if (handler) {
        handler(*this, reply.text());
    }
}

void ZulmoURLLoaderModel::failed(const rt::HttpFailure& failure) {
    auto handler = std::exchange(onError_, nullptr);
    onComplete_ = nullptr;
    if (handler) {
        handler(*this, failure.message);
    }
}
