#pragma once
// The packaged pictures besides the sheets: the background, the avatars, the game-mode
// pictures of the home carousel, the list's plus buttons, the empty picture and the frames of
// the loading spinner. Each is drawn into its own image.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Typesetter.h"

struct Picture {
    std::string path;  // package path
    int width;
    int height;
    std::function<void(cairo_t*)> draw;
};

class Pictures {
  public:
    explicit Pictures(const Typesetter& type) : type_(type) {}

    /// Every picture with its package path and size.
    std::vector<Picture> all() const;

  private:
    void background(cairo_t* cr, int w, int h) const;
    void avatar(cairo_t* cr, int index) const;
    void modePicture(cairo_t* cr, int mode) const;
    void listPlus(cairo_t* cr, bool down) const;
    void loaderFrame(cairo_t* cr, int frame) const;
    void fittedWords(cairo_t* cr, const std::string& text, const Box& box, std::uint32_t rgb,
                     double maxSize) const;

    const Typesetter& type_;
};
