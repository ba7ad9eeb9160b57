/*
 * Fetches a picture's bytes through one process-wide loader, decodes them at the requested size
 * and hands the pixels to a child bitmap. load() stores the box and starts the fetch, and
 * finished() later decodes, shows and sends the event. Starting a load, showing an image and
 * destroying the view go through drop(), so a view waits for one fetch at most.
 */
#include "runtime/image/PictureView.h"

#include <filesystem>
#include <fstream>

#include "runtime/core/Clock.h"
#include "runtime/core/Resets.h"

namespace rt {

namespace {

PictureView::Loader& currentLoader() {
    static PictureView::Loader loader;
    return loader;
}

bool isAddress(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

}  // namespace

void PictureView::setLoader(Loader loader) {
    currentLoader() = std::move(loader);
}

std::function<void()> PictureView::loadFile(const std::string& path,
                                            std::function<void(Bytes)> done) {
    CallHandle handle = Clock::main().callLater(0, [path, done = std::move(done)] {
        std::error_code error;
        if (isAddress(path) || !std::filesystem::is_regular_file(path, error)) {
            done(std::nullopt);
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes(std::filesystem::file_size(path, error));
        // An empty file passes as zero bytes, not as nothing, and so fails only in decoding.
        if (error ||
            !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
            done(std::nullopt);
            return;
        }
        done(std::move(bytes));
    });
    return [handle]() mutable { handle.cancel(); };
}

PictureView::PictureView() : bitmap_(make<Bitmap>(nullptr, true)) {
    addChild(bitmap_);
}

PictureView::~PictureView() {
    drop();
}

void PictureView::drop() {
    if (cancel_) {
        cancel_();
    }
    cancel_ = {};
    loading_ = false;
}

void PictureView::load(const std::string& source, PictureScale scale, int width, int height) {
    drop();
    source_ = source;
    scale_ = scale;
    boxWidth_ = width;
    boxHeight_ = height;
    failed_ = false;
    loading_ = true;
    // The fetch must not keep the view alive; the lock holds it while finished() runs, even if a
    // handler releases it.
    WeakRef<PictureView> self(this);
    auto done = [self](Bytes bytes) {
        if (auto view = self.lock()) {
            view->finished(std::move(bytes));
        }
    };
    const Loader& loader = currentLoader();
    // A loader calling `done` before returning would have its finished() reset of `cancel_`
    // overwritten here.
    cancel_ = loader ? loader(source, done) : loadFile(source, done);
}

void PictureView::finished(Bytes bytes) {
    // Cleared before the event goes out, so a handler can start another load whose state stays
    // intact.
    cancel_ = {};
    loading_ = false;
    Ref<BitmapData> image =
        bytes ? Picture::decode(*bytes, {scale_, boxWidth_, boxHeight_}) : nullptr;
    if (!image) {
        failed_ = true;
        Event event(IO_ERROR);
        dispatchEvent(event);
        return;
    }
    show(std::move(image));
    Event event(Event::COMPLETE);
    dispatchEvent(event);
}

void PictureView::show(Ref<BitmapData> image, PictureScale scale, int width, int height) {
    drop();
    // For a 400 by 200 image and a 100 by 100 box, FIT gives 100 by 50; COVER scales to 200 by 100
    // and cuts 50 from each side.
    if (image && scale == PictureScale::FIT) {
        image = Picture::fit(*image, width, height);
    } else if (image && scale == PictureScale::COVER) {
        image = Picture::cover(*image, width, height);
    }
    bitmap_->setBitmapData(std::move(image));
}

namespace {

const Resets reset{ResetStage::StandIns, [] { PictureView::setLoader({}); }};

}  // namespace

}  // namespace rt
