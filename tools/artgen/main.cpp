// artgen: draws the game's art into the package folder: the 1x and 2x sprite sheets, every
// region drawn from vectors and the packaged fonts at each scale, and the packaged pictures.
// Fails, writing nothing, when the sheet table is unsound or words do not fit their art or do not
// read on it.
//
//   artgen --package DIR [--check]   (the fonts are read from DIR/fonts; --check draws
//                                     everything and writes nothing)

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Pictures.h"
#include "SheetLayout.h"
#include "SheetPainter.h"
#include "Typesetter.h"
#include "init/resources/R.h"

namespace fs = std::filesystem;

namespace {

struct Image {
    std::string path;
    cairo_surface_t* surface;
};

cairo_surface_t* drawSheet(SheetPainter& painter, int scale) {
    cairo_surface_t* sheet = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, sheet::SHEET_WIDTH * scale, sheet::SHEET_HEIGHT * scale);
    cairo_t* out = cairo_create(sheet);
    cairo_set_operator(out, CAIRO_OPERATOR_SOURCE);
    for (const sheet::RegionRow& row : sheet::REGIONS) {
        // Each region on a surface of its own, so nothing spills into its neighbours.
        cairo_surface_t* region =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, row.width * scale, row.height * scale);
        cairo_t* cr = cairo_create(region);
        cairo_scale(cr, scale, scale);
        painter.paint(cr, row, scale);
        cairo_destroy(cr);
        cairo_set_source_surface(out, region, row.x * scale, row.y * scale);
        cairo_rectangle(out, row.x * scale, row.y * scale, row.width * scale, row.height * scale);
        cairo_fill(out);
        cairo_surface_destroy(region);
    }
    cairo_destroy(out);
    return sheet;
}

cairo_surface_t* drawPicture(const Picture& picture) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    picture.draw(cr);
    cairo_destroy(cr);
    return surface;
}

/// Writes beside the target and renames, so a reader never sees half a file.
bool writePng(cairo_surface_t* surface, const fs::path& path) {
    fs::create_directories(path.parent_path());
    const fs::path partial = path.string() + ".partial";
    if (cairo_surface_write_to_png(surface, partial.c_str()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    std::error_code error;
    fs::rename(partial, path, error);
    return !error;
}

int fail(const std::vector<std::string>& faults) {
    // Both scales report the same words: each message once, on one line.
    std::set<std::string> shown;
    for (std::string fault : faults) {
        std::replace(fault.begin(), fault.end(), '\n', '/');
        if (shown.insert(fault).second) {
            std::cerr << "artgen: " << fault << "\n";
        }
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path package;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--package") == 0 && i + 1 < argc) {
            package = argv[++i];
        } else if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        }
    }
    if (package.empty()) {
        std::cerr << "usage: artgen --package DIR [--check]\n";
        return 2;
    }
    if (auto faults = layoutFaults(sheet::REGIONS, sheet::REGION_COUNT, sheet::SHEET_WIDTH,
                                   sheet::SHEET_HEIGHT);
        !faults.empty()) {
        return fail(faults);
    }
    try {
        Typesetter type((package / "fonts").string());
        SheetPainter painter(type);
        std::vector<Image> images;
        images.push_back({R::SHEET_1X, drawSheet(painter, 1)});
        images.push_back({R::SHEET_2X, drawSheet(painter, 2)});
        const Pictures pictures(type);
        for (const Picture& picture : pictures.all()) {
            images.push_back({picture.path, drawPicture(picture)});
        }
        bool written = type.faults().empty() && !check;
        for (const Image& image : images) {
            if (written && !writePng(image.surface, package / image.path)) {
                std::cerr << "artgen: cannot write " << (package / image.path) << "\n";
                written = false;
            }
            cairo_surface_destroy(image.surface);
        }
        if (!type.faults().empty()) {
            return fail(type.faults());
        }
        return written || check ? 0 : 1;
    } catch (const std::exception& e) {
        return fail({e.what()});
    }
}
