#pragma once
// The home screen's profile strip: the player's small picture, then the name, jokers, level,
// ranking and points, each under its label art on the screen's canvas. Redrawn from the user
// model on PROFILE_UPDATED and at every arrival home.

#include "framework/PointM.h"
#include "runtime/core/Event.h"
#include "runtime/core/Geometry.h"
#include "runtime/core/Registration.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/image/PictureView.h"

class CanvasControl;

class ProfileLabels : public rt::Sprite {
  public:
    /// Size in design units, for centring the strip.
    static constexpr int WIDTH = 290;
    static constexpr int HEIGHT = 60;
    /// Where the picture goes, in design units from the strip's corner.
    static constexpr rt::Rect picPos{0, 2, 37, 37};
    /// Rankings from here on show as "-".
    static constexpr int NO_RANKING = 1000000;
    /// Long names shrink to fit their column down to this size, in design units.
    static constexpr int SMALLEST_NAME_SIZE = 9;

    /// Draws the labels on `canvas` with the strip's top-left corner at `pos` (device units).
    ProfileLabels(CanvasControl& canvas, const PointM& pos);

    /// Shows the user model's values; takes the model's current small picture.
    void profileUpdate();

    /// The name as shown: capitals, the first blank a line break.
    static std::string nameText(const std::string& name);
    /// The ranking as shown: "-" from NO_RANKING on, else short.
    static std::string rankingText(int ranking);

    const rt::TextField& nameField() const { return *name_; }
    const rt::TextField& jokersField() const { return *jokers_; }
    const rt::TextField& levelField() const { return *level_; }
    const rt::TextField& rankingField() const { return *ranking_; }
    const rt::TextField& pointsField() const { return *points_; }
    const rt::PictureView* shownPicture() const { return picture_.get(); }

  private:
    void onProfileUpdated(rt::Event& event);
    void showPicture(const rt::Ref<rt::PictureView>& picture);
    void fitName();
    rt::Ref<rt::TextField> column(CanvasControl& canvas, const rt::Rect& label, int x, int width,
                                  const char* style, bool multiline = false);

    PointM pos_;
    rt::Ref<rt::TextField> name_;
    rt::Ref<rt::TextField> jokers_;
    rt::Ref<rt::TextField> level_;
    rt::Ref<rt::TextField> ranking_;
    rt::Ref<rt::TextField> points_;
    rt::Ref<rt::PictureView> picture_;
    rt::Registration profileUpdated_;
};
