/*
 * Builds the shared frame with the contacts tab as its own on a stage-sized canvas, then just
 * slides in and out.
 */
#include "view/sections/friends/FriendsSection.h"

#include "framework/CORE.h"
#include "view/sections/friends/FriendsFrame.h"

void FriendsSection::onInit() {
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    addChild(canvas_);
    canvas_->lock();
    listPos_ = FriendsFrame::build(*this, *canvas_, FriendsFrame::Tab::CONTACTS, GIVE_UP_TICK);
    canvas_->unlock();
}

void FriendsSection::onTransitionIn() {
    slideIn();
}

void FriendsSection::onTransitionOut() {
    slideOut();
}
