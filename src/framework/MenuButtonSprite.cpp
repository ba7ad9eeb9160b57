/*
 * Stacks a transparent box, the up picture and the down picture, and shows a press by changing the
 * down picture's alpha. Only the press listener stays on: a press adds the release and pointer-out
 * listeners, and whichever fires first takes both off again. The handlers read nothing from the
 * event, so a direct call gives the same looks.
 */
#include "framework/MenuButtonSprite.h"

#include "runtime/core/Tween.h"

MenuButtonSprite::MenuButtonSprite(rt::Ref<rt::DisplayObject> upState,
                                   rt::Ref<rt::DisplayObject> downState)
    : _upState(std::move(upState)), _downState(std::move(downState)) {
    // Invisible, but it makes the whole rectangle pressable.
    _background = rt::make<Box>(_upState->width(), _upState->height(), 0xFF0000, 0);
    _background->setName("_background");
    addChild(_background);
    addChild(_upState);
    // The down picture lies on top and starts transparent, so the up picture needs no hiding
    // during a press.
    _downState->setAlpha(0);
    addChild(_downState);
    // One target for the whole button, so sliding between its pictures is no leaving.
    setMouseChildren(false);
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MenuButtonSprite::onMouseDown);
}

void MenuButtonSprite::this_mouseDownHandler(rt::MouseEvent*) {
    addEventListener(rt::MouseEvent::MOUSE_UP, this, &MenuButtonSprite::onMouseUp);
    addEventListener(rt::MouseEvent::MOUSE_OUT, this, &MenuButtonSprite::onMouseOut);
    fade(*_downState, 1);
}

void MenuButtonSprite::this_mouseUpHandler(rt::MouseEvent*) {
    stopListening();
    fade(*_downState, 0);
}

void MenuButtonSprite::this_mouseOutHandler(rt::MouseEvent*) {
    stopListening();
    fade(*_upState, 1);
    fade(*_downState, 0);
}

void MenuButtonSprite::stopListening() {
    removeEventListener(rt::MouseEvent::MOUSE_UP, this, &MenuButtonSprite::onMouseUp);
    removeEventListener(rt::MouseEvent::MOUSE_OUT, this, &MenuButtonSprite::onMouseOut);
}

void MenuButtonSprite::fade(rt::DisplayObject& picture, double to) {
    auto& tweener = rt::Tweener::main();
    // A quick release can come while the press still fades in; dropping that tween first keeps two
    // of them from writing the same alpha.
    tweener.killTweensOf(&picture);
    tweener.to(&picture, FADE_SECONDS,
               {{[&picture] { return picture.alpha(); },
                 [&picture](double v) { picture.setAlpha(v); }, to}},
               {.ease = rt::Ease::ExpoOut}, &picture);
}
