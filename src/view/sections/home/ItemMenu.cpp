/*
 * Shows one carousel picture sharply at rest and cheaply in motion, and reports taps on it. A
 * selection event tweens the container's scale, and present then picks the bitmap for each step.
 * At rest it is a copy shrunk for the exact stage scale and subpixel position; in motion it is a
 * kept copy or the natural picture, scaled by the stage. holder_ undoes the scale of the copy in
 * use, so the container's units stay those of the natural picture throughout. Nothing is drawn and
 * no press is heard until the picture has loaded.
 */
#include "view/sections/home/ItemMenu.h"

#include <cmath>
#include <utility>

#include "controllers/FilesController.h"
#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/StagePixels.h"
#include "runtime/core/Package.h"
#include "runtime/core/Tween.h"
#include "view/sections/home/Menu.h"

namespace {

/// The drawing library resamples bilinearly down to this fraction of a picture's size and
/// convolves below it.
constexpr double BILINEAR_LEAST = 0.75;
/// Shrunk pictures kept at most: the two sizes the item settles at, each settled and moving.
constexpr std::size_t KEPT = 4;

}  // namespace

ItemMenu::ItemMenu(int id, std::string picture, double scale)
    : id_(id),
      pictureName_(std::move(picture)),
      scale_(scale),
      container_(rt::make<rt::Sprite>()),
      holder_(rt::make<rt::Sprite>()),
      shown_(rt::make<rt::Bitmap>(nullptr, true)),
      picture_(rt::make<rt::PictureView>()) {
    // The nesting separates two scales: the tween acts on the container, while the holder inside
    // it only compensates for the bitmap currently shown.
    holder_->addChild(shown_);
    container_->addChild(holder_);
    addChild(container_);
    // A picture that does not load leaves the item empty and deaf to presses.
    picture_->addEventListener(rt::Event::COMPLETE, this, &ItemMenu::onPictureIn);
    picture_->load(rt::Package::path(FilesController::getImagePath(pictureName_)));
    menuSwipe_ = CentralEventSystem::singleton().listen(ZulmoEvent::MENU_SWIPE, this,
                                                        &ItemMenu::onMenuSwipe);
}

ItemMenu::~ItemMenu() {
    // The tween's callbacks hold this item and a raw pointer to its container, so none may run
    // after the item is gone.
    rt::Tweener::main().killTweensOf(container_.get());
}

void ItemMenu::onPictureIn(rt::Event&) {
    natural_ = picture_->bitmapDataRef();
    naturalWidth_ = natural_->width();
    naturalHeight_ = natural_->height();
    container_->setScale(scale_);
    present(true);
    ready_ = true;
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ItemMenu::onPress);
}

void ItemMenu::onPress(rt::MouseEvent& event) {
    rt::Stage* stage = this->stage();
    if (!stage) {
        return;
    }
    stageRelease_.reset();
    // Stored in picture units, the same ones the release is measured in, so the two points can be
    // compared directly.
    pressPoint_ = inPicture(event);
    // The release may land elsewhere; only one on this item is a tap.
    stageRelease_ = stage->listen(rt::MouseEvent::MOUSE_UP, this, &ItemMenu::onRelease);
}

void ItemMenu::onRelease(rt::MouseEvent& event) {
    stageRelease_.reset();
    // The press is taken and cleared at once, so one press yields at most one tap, whichever way
    // the checks below turn out.
    const std::optional<rt::Point> press = std::exchange(pressPoint_, std::nullopt);
    const auto* target = dynamic_cast<const rt::DisplayObject*>(event.target());
    if (!press || !target || !contains(target)) {
        return;
    }
    const rt::Point release = inPicture(event);
    // The slop is in picture units and so shrinks on the stage with the item: at a stage scale of
    // 0.5, 10 units are 5 stage pixels.
    if (std::fabs(release.x - press->x) < TAP_SLOP && std::fabs(release.y - press->y) < TAP_SLOP) {
        ZulmoEvent click(ZulmoEvent::MENU_CLICK, id_);
        CentralEventSystem::singleton().dispatchEvent(click);
    }
}

void ItemMenu::onMenuSwipe(ItemEvent& event) {
    const int* selected = std::get_if<int>(&event.data);
    if (!selected) {
        return;
    }
    // The selected item settles at twice the scale of the others: with f = 2 that is 1.0 against
    // 0.5.
    const double to = Device::f / (*selected == id_ ? 2.0 : 4.0);
    rt::Sprite* container = container_.get();
    // Stopping the running tween first lets a quick second swipe start from the scale reached so
    // far, with no two tweens writing to it.
    rt::Tweener::main().killTweensOf(container);
    if (container->scaleX() == to && container->scaleY() == to) {
        present(true);
        return;
    }
    if (natural_) {
        // Shrunk now for where it settles, so the steps there draw from it.
        settledAt(
            StagePixels::toStage(*this).after({to, 0, 0, to, container->x(), container->y()}));
    }
    rt::TweenOptions options;
    options.ease = rt::Ease::CubicOut;
    options.onUpdate = [this] { present(false); };
    options.onComplete = [this] { present(true); };
    rt::Tweener::main().to(
        container, Menu::SLIDE_SECONDS,
        {rt::TweenProperty{[container] { return container->scaleX(); },
                           [container](double v) { container->setScaleX(v); }, to},
         rt::TweenProperty{[container] { return container->scaleY(); },
                           [container](double v) { container->setScaleY(v); }, to}},
        std::move(options), container);
}

rt::Point ItemMenu::inPicture(const rt::MouseEvent& event) const {
    // The container's units are the natural picture's, whatever copy of it shows.
    return container_->globalToLocal({event.stageX, event.stageY});
}

void ItemMenu::present(bool settled) {
    if (!natural_) {
        return;
    }
    const rt::Matrix toStage = StagePixels::toStage(*container_);
    // Shrunk copies fit only an upright, evenly scaled picture. Under rotation, skew, mirroring or
    // unequal scales the natural picture is shown and the stage transforms it.
    if (toStage.b != 0 || toStage.c != 0 || toStage.a <= 0 || toStage.a != toStage.d) {
        show(natural_, 1, {0, 0});
    } else if (settled) {
        showSettled(toStage);
    } else {
        showMoving(toStage.a);
    }
}

// Splits the picture's stage corner into a whole pixel and a fraction, and has the fraction drawn
// into the copy. For a picture 300 wide at scale 0.5 with tx 160.3, left is 85.3: the copy goes to
// pixel 85 with an offset of 0.3. The returned pointer refers into shrunk_, so use it before
// shrunk is called again.
ItemMenu::Settled ItemMenu::settledAt(const rt::Matrix& toStage) {
    const double scale = toStage.a;
    const double left = scale * (-naturalWidth_ / 2) + toStage.tx;
    const double top = scale * (-naturalHeight_ / 2) + toStage.ty;
    const double x = std::floor(left), y = std::floor(top);
    return {&shrunk(scale, {left - x, top - y}), x, y};
}

void ItemMenu::showSettled(const rt::Matrix& toStage) {
    const Settled settled = settledAt(toStage);
    shown_->setBitmapData(settled.copy->pixels);
    // One to one, then on whole pixels, exactly as the stage composes the transforms: the
    // offset lies below the scale, where a pixel is a unit.
    holder_->setPosition(0, 0);
    // If the container shows at 0.5 on the stage, the holder gets 2, and one pixel of the copy
    // covers one stage pixel.
    holder_->setScale(StagePixels::solve(toStage.a, 0, 1));
    // Read only now, because the holder's new position and scale are part of this matrix.
    const rt::Matrix oneToOne = StagePixels::toStage(*holder_);
    shown_->setPosition(StagePixels::solve(oneToOne.a, oneToOne.tx, settled.x),
                        StagePixels::solve(oneToOne.d, oneToOne.ty, settled.y));
}

void ItemMenu::showMoving(double scale) {
    // The largest copy that the drawing library still shrinks bilinearly, else the smallest.
    const Shrunk* best = nullptr;
    const Shrunk* smallest = nullptr;
    for (const Shrunk& copy : shrunk_) {
        // With copies of 0.5 and 0.25, a scale of 0.4 takes the 0.5 copy, as 0.375 is below it; at
        // 0.3 that copy is too large and the 0.25 one is enlarged a little.
        if (copy.scale * BILINEAR_LEAST <= scale && (!best || copy.scale > best->scale)) {
            best = &copy;
        }
        if (!smallest || copy.scale < smallest->scale) {
            smallest = &copy;
        }
    }
    // From a scale of 0.75 upwards the natural picture can itself be drawn bilinearly, so it is
    // preferred to enlarging a smaller copy.
    if ((!best || best->scale < 1) && BILINEAR_LEAST <= scale) {
        show(natural_, 1, {0, 0});
    } else if (const Shrunk* copy = best ? best : smallest) {
        show(copy->pixels, copy->scale, copy->offset);
    } else {
        show(natural_, 1, {0, 0});
    }
}

const ItemMenu::Shrunk& ItemMenu::shrunk(double scale, rt::Point offset) {
    for (const Shrunk& copy : shrunk_) {
        // Exact comparison is intended to match only the same scale and subpixel offset; any
        // difference makes a new copy.
        if (copy.scale == scale && copy.offset.x == offset.x && copy.offset.y == offset.y) {
            return copy;
        }
    }
    if (shrunk_.size() == KEPT) {
        // Drops the copy made longest ago, not the one used least, since a hit does not reorder
        // the entries.
        shrunk_.erase(shrunk_.begin());
    }
    // The size is rounded up to hold the shifted edge: 0.3 + 150 needs 151 pixels.
    auto pixels = rt::make<rt::BitmapData>(
        static_cast<int>(std::ceil(offset.x + naturalWidth_ * scale)),
        static_cast<int>(std::ceil(offset.y + naturalHeight_ * scale)), true, 0);
    pixels->draw(*natural_, {scale, 0, 0, scale, offset.x, offset.y}, std::nullopt, true);
    return shrunk_.emplace_back(Shrunk{scale, offset, std::move(pixels)});
}

void ItemMenu::show(const rt::Ref<rt::BitmapData>& pixels, double scale, rt::Point offset) {
    shown_->setBitmapData(pixels);
    shown_->setPosition(0, 0);
    holder_->setScale(1 / scale);
    // Puts the picture's centre on the container's origin whatever copy is used. For a width of
    // 300, a scale of 0.5 and an offset of 0.3, x is -150 - 0.6 = -150.6, so the picture's edge
    // inside the copy lands on -150.
    holder_->setPosition(-naturalWidth_ / 2 - offset.x / scale,
                         -naturalHeight_ / 2 - offset.y / scale);
}
