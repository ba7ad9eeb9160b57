#pragma once
// One game mode of the home carousel: its picture, loaded at natural size and centred on the
// item, scaled up while the item is selected. A tap on it raises MENU_CLICK with its id.

#include <optional>
#include <string>

#include "framework/ItemEvent.h"
#include "runtime/core/Registration.h"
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
    const rt::PictureView& picture() const { return *picture_; }

  private:
    void onPictureIn(rt::Event& event);
    void onPress(rt::MouseEvent& event);
    void onRelease(rt::MouseEvent& event);
    void onMenuSwipe(ItemEvent& event);
    rt::Point inPicture(const rt::MouseEvent& event) const;

    int id_;
    std::string pictureName_;
    double scale_;
    double naturalWidth_ = 0;
    double naturalHeight_ = 0;
    bool ready_ = false;
    rt::Ref<rt::Sprite> container_;
    rt::Ref<rt::PictureView> picture_;
    std::optional<rt::Point> pressPoint_;
    rt::Registration stageRelease_;
    rt::Registration menuSwipe_;
};
