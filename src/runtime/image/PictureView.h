#pragma once
// A display object that loads a picture by path or address, in the background of the frame
// loop, optionally fitted into or covering a box, shows it from its origin and sends
// "complete" (or "ioError") when done. The loader that fetches the bytes is replaceable: the
// default one reads files and refuses http(s) addresses, which the network layer takes over.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/image/Picture.h"

namespace rt {

class PictureView : public DisplayObjectContainer {
  public:
    static inline const std::string IO_ERROR = "ioError";

    /// Bytes of a source, or nothing when it cannot be read.
    using Bytes = std::optional<std::vector<std::uint8_t>>;
    /// Fetches `source` and calls `done` exactly once, later (never inside the call). The
    /// returned function cancels the fetch (`done` then never runs); it may be empty.
    using Loader = std::function<std::function<void()>(const std::string& source,
                                                       std::function<void(Bytes)> done)>;
    /// Replaces the process-wide loader (an empty function puts the default back).
    static void setLoader(Loader loader);
    /// The default: reads a file on the next delayed call of the main clock; refuses
    /// "http://" and "https://" addresses the same way.
    static std::function<void()> loadFile(const std::string& path, std::function<void(Bytes)> done);

    PictureView();
    ~PictureView() override;

    /// Starts loading `source`; a load still running is dropped. With FIT or COVER the picture
    /// is resized to `width` by `height` pixels (see Picture::fit and Picture::cover).
    void load(const std::string& source, PictureScale scale = PictureScale::NATURAL, int width = 0,
              int height = 0);
    /// Shows an image already in memory at once, resized like load().
    void show(Ref<BitmapData> image, PictureScale scale = PictureScale::NATURAL, int width = 0,
              int height = 0);

    const std::string& source() const { return source_; }
    bool loading() const { return loading_; }
    bool loaded() const { return static_cast<bool>(bitmap_->bitmapData()); }
    bool failed() const { return failed_; }
    /// The pixels shown (after resizing); null until loaded.
    BitmapData* bitmapData() const { return bitmap_->bitmapData(); }
    Ref<BitmapData> bitmapDataRef() const { return bitmap_->bitmapDataRef(); }

    bool smoothing() const { return bitmap_->smoothing(); }
    void setSmoothing(bool on) { bitmap_->setSmoothing(on); }

  private:
    void finished(Bytes bytes);
    void drop();

    Ref<Bitmap> bitmap_;
    std::string source_;
    PictureScale scale_ = PictureScale::NATURAL;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    bool failed_ = false;
    bool loading_ = false;
    std::function<void()> cancel_;
};

}  // namespace rt
