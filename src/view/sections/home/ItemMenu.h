#pragma once
// One game mode of the home carousel: its picture, loaded at natural size and centred on the
// item, scaled up while the item is selected. A tap on it raises MENU_CLICK with its id.
//
// The picture is shrunk once for each size the item settles at, exactly as the stage would
// draw it, and shown one to one on whole stage pixels; while the size changes it is drawn from
// the nearest of those (or the natural picture) little enough resampled to stay bilinear.

#include <optional>
#include <string>
#include <vector>

#include "framework/ItemEvent.h"
#include "runtime/core/Registration.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/image/PictureView.h"

class ItemMenu : public rt::Sprite {
  public:
    /// A tap moves less than this on both axes, in the picture's own units.
    static constexpr double TAP_SLOP = 20;

    /// Starts loading "storage/images/<picture>"; `scale` applies once the picture is in.
    ItemMenu(int id, std::string picture, double scale);
    ~ItemMenu() override;

    int id() const { return id_; }
    const std::string& pictureName() const { return pictureName_; }
    /// Whether the picture is in and the item takes presses.
    bool ready() const { return ready_; }
    double naturalWidth() const { return naturalWidth_; }
    double naturalHeight() const { return naturalHeight_; }
    /// The picture's container, whose scale is the item's size.
    const rt::Sprite& container() const { return *container_; }
    /// The loader of the natural picture (not shown itself).
    const rt::PictureView& picture() const { return *picture_; }
    /// What shows of the picture: a copy made for the item's size, or the natural picture.
    const rt::Bitmap& shown() const { return *shown_; }

  private:
    void onPictureIn(rt::Event& event);
    void onPress(rt::MouseEvent& event);
    void onRelease(rt::MouseEvent& event);
    void onMenuSwipe(ItemEvent& event);
    rt::Point inPicture(const rt::MouseEvent& event) const;

    /// The natural picture drawn at `scale`, its top-left `offset` pixels into the first pixel.
    struct Shrunk {
        double scale;
        rt::Point offset;
        rt::Ref<rt::BitmapData> pixels;
    };
    /// Shows the picture for the container's present size: settled, one to one.
    void present(bool settled);
    /// Where the picture settles under `toStage`: its copy, made if needed, and the whole
    /// pixel of its top-left.
    struct Settled {
        const Shrunk* copy;
        double x, y;
    };
    Settled settledAt(const rt::Matrix& toStage);
    void showSettled(const rt::Matrix& toStage);
    void showMoving(double scale);
    /// Made once and kept: the picture at `scale` with its top-left at `offset`.
    const Shrunk& shrunk(double scale, rt::Point offset);
    /// Shows `pixels`, drawn at `scale` times the natural size with its top-left at `offset`,
    /// where the natural picture lies in the container.
    void show(const rt::Ref<rt::BitmapData>& pixels, double scale, rt::Point offset);

    int id_;
    std::string pictureName_;
    double scale_;
    double naturalWidth_ = 0;
    double naturalHeight_ = 0;
    bool ready_ = false;
    rt::Ref<rt::Sprite> container_;
    /// In the container: the scale from the copy shown to the natural picture's units.
    rt::Ref<rt::Sprite> holder_;
    rt::Ref<rt::Bitmap> shown_;
    rt::Ref<rt::PictureView> picture_;
    rt::Ref<rt::BitmapData> natural_;
    std::vector<Shrunk> shrunk_;
    std::optional<rt::Point> pressPoint_;
    rt::Registration stageRelease_;
    rt::Registration menuSwipe_;
};
