#include "services/HttpPictureLoader.h"

#include <filesystem>

#include "runtime/core/Package.h"
#include "runtime/net/HttpClient.h"

namespace {

bool isWebAddress(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

}  // namespace

void HttpPictureLoader::install() {
    rt::PictureView::setLoader(&HttpPictureLoader::load);
}

std::function<void()> HttpPictureLoader::load(const std::string& source,
                                              std::function<void(rt::PictureView::Bytes)> done) {
    if (!isWebAddress(source)) {
        // Relative sources are package paths (one that leaves the package reads as nothing);
        // an absolute path was resolved by its caller.
        const bool resolved = std::filesystem::path(source).is_absolute();
        return rt::PictureView::loadFile(resolved ? source : rt::Package::path(source),
                                         std::move(done));
    }
    auto& client = rt::HttpClient::main();
    const rt::HttpRequestId id = client.get(
        source,
        [done](const rt::HttpReply& reply) {
            // An error page is no picture.
            const bool ok = reply.status >= 200 && reply.status < 300;
            done(ok ? rt::PictureView::Bytes(reply.body) : std::nullopt);
        },
        [done](const rt::HttpFailure&) { done(std::nullopt); });
    return [id] { rt::HttpClient::main().cancel(id); };
}
