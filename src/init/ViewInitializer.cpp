/*
 * Puts the first three display objects on CORE's levels under the names "back", "loading" and
 * "notification", then reports the step as complete.
 */
#include "init/ViewInitializer.h"

#include "controllers/FilesController.h"
#include "framework/CORE.h"
#include "runtime/core/Package.h"
#include "runtime/image/PictureView.h"
#include "view/components/Loading.h"
#include "view/components/NotificationBar.h"

void ViewInitializer::start() {
    rt::Stage& stage = CORE::stage();
    auto background = rt::make<rt::PictureView>();
    background->setSmoothing(true);
    // COVER is worked out against the stage size read here; nothing in this method refits the
    // picture later.
    background->load(rt::Package::path(FilesController::getImagePath("background.png")),
                     rt::PictureScale::COVER, stage.stageWidth(), stage.stageHeight());
    CORE::addObjectToLevel(background, CORE::LEVEL_1, "back");
    // The bar after the overlay, so a message shows above a running busy overlay.
    CORE::addObjectToLevel(rt::make<Loading>(), CORE::LEVEL_4, "loading");
    CORE::addObjectToLevel(rt::make<NotificationBar>(), CORE::LEVEL_4, "notification");
    complete();
}
