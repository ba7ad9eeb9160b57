#pragma once
// Lets picture views load http and https addresses through the HTTP client, and package paths
// from the package folder.

#include <functional>
#include <string>

#include "runtime/image/PictureView.h"

class HttpPictureLoader {
  public:
    HttpPictureLoader() = delete;

    /// Makes this the loader of every picture view.
    static void install();
    static std::function<void()> load(const std::string& source,
                                      std::function<void(rt::PictureView::Bytes)> done);
};
