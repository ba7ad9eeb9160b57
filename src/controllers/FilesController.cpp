/*
 * Builds relative paths from a folder and a file name without touching the disk; only the picture
 * path checks the name it is given.
 */
#include "controllers/FilesController.h"

namespace {

// An empty text counts as blank too, since the search finds nothing in it.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
}

/// Names come from server replies too (avatar pictures), so none may climb out of the folder.
bool leavesFolder(const std::string& name) {
    // The dots are matched anywhere, so even "a..b.png" gets the empty picture.
    return name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos;
}

}  // namespace

std::string FilesController::getImagePath(const std::string& filename) {
    if (isBlank(filename) || leavesFolder(filename)) {
        return "assets/images/empty.png";
    }
    return "storage/images/" + filename;
}

std::string FilesController::getMp3Path(const std::string& filename) {
    return "storage/mp3/" + filename;
}

std::string FilesController::getXMLPath(const std::string& filename, const std::string& idioma) {
    if (idioma.empty()) {
        return "storage/xml/" + filename;
    }
    return "storage/xml/" + idioma + "/" + filename;
}
