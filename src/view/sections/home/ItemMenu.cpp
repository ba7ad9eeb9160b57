#include "view/sections/home/ItemMenu.h"

#include <cmath>
#include <utility>

#include "controllers/FilesController.h"
#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "runtime/core/Package.h"
#include "runtime/core/Tween.h"
#include "view/sections/home/Menu.h"

ItemMenu::ItemMenu(int id, std::string picture, double scale)
    : id_(id),
      pictureName_(std::move(picture)),
      scale_(scale),
      container_(rt::make<rt::Sprite>()),
      picture_(rt::make<rt::PictureView>()) {
    container_->addChild(picture_);
    addChild(container_);
    picture_->setSmoothing(true);
    // A picture that does not load leaves the item empty and deaf to presses.
    picture_->addEventListener(rt::Event::COMPLETE, this, &ItemMenu::onPictureIn);
    picture_->load(rt::Package::path(FilesController::getImagePath(pictureName_)));
    menuSwipe_ = CentralEventSystem::singleton().listen(ZulmoEvent::MENU_SWIPE, this,
                                                        &ItemMenu::onMenuSwipe);
}

ItemMenu::~ItemMenu() {
    rt::Tweener::main().killTweensOf(container_.get());
}

void ItemMenu::onPictureIn(rt::Event&) {
    naturalWidth_ = picture_->bitmapData()->width();
    naturalHeight_ = picture_->bitmapData()->height();
    container_->setScale(scale_);
    picture_->setPosition(-naturalWidth_ / 2, -naturalHeight_ / 2);
    ready_ = true;
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ItemMenu::onPress);
}

void ItemMenu::onPress(rt::MouseEvent& event) {
    rt::Stage* stage = this->stage();
    if (!stage) {
        return;
    }
    stageRelease_.reset();
    pressPoint_ = inPicture(event);
    // The release may land elsewhere; only one on this item is a tap.
    stageRelease_ = stage->listen(rt::MouseEvent::MOUSE_UP, this, &ItemMenu::onRelease);
}

void ItemMenu::onRelease(rt::MouseEvent& event) {
    stageRelease_.reset();
    const std::optional<rt::Point> press = std::exchange(pressPoint_, std::nullopt);
    const auto* target = dynamic_cast<const rt::DisplayObject*>(event.target());
    if (!press || !target || !contains(target)) {
        return;
    }
    const rt::Point release = inPicture(event);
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
    const double to = Device::f / (*selected == id_ ? 2.0 : 4.0);
    rt::Sprite* container = container_.get();
    rt::Tweener::main().killTweensOf(container);
    rt::TweenOptions options;
    options.ease = rt::Ease::CubicOut;
    rt::Tweener::main().to(
        container, Menu::SLIDE_SECONDS,
        {rt::TweenProperty{[container] { return container->scaleX(); },
                           [container](double v) { container->setScaleX(v); }, to},
         rt::TweenProperty{[container] { return container->scaleY(); },
                           [container](double v) { container->setScaleY(v); }, to}},
        std::move(options), container);
}

rt::Point ItemMenu::inPicture(const rt::MouseEvent& event) const {
    return picture_->globalToLocal({event.stageX, event.stageY});
}
