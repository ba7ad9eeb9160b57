#pragma once
// Paths of the packaged files by kind, and the two shared pictures of the list rows' plus
// button.

#include <string>

#include "runtime/core/RefCounted.h"
#include "runtime/image/PictureView.h"

class FilesController {
  public:
    FilesController() = delete;

    /// The plus button of list rows and its pressed state, fitted to 42 by 32 design units.
    static inline rt::Ref<rt::PictureView> listImgUp;
    static inline rt::Ref<rt::PictureView> listImgDown;

    /// "storage/images/" + `filename`; "assets/images/empty.png" for a blank name and for a
    /// name that would leave the images folder (a path separator or "..").
    static std::string getImagePath(const std::string& filename);
    static std::string getMp3Path(const std::string& filename);
    /// "storage/xml/" + `filename`, or "storage/xml/" + `idioma` + "/" + `filename`.
    static std::string getXMLPath(const std::string& filename, const std::string& idioma = "");
};
