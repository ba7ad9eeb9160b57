/*
 * Supplies the application's own parts to the DocumentRoot start-up: the hooks before and after
 * the steps, and a new object for each step.
 */
#include "init/Index.h"

#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/SectionFlow.h"
#include "init/DataInitializer.h"
#include "init/SectionsInitializer.h"
#include "init/ViewInitializer.h"
#include "model/MainModel.h"
#include "model/Utils.h"
#include "runtime/core/NativeApplication.h"

void Index::onPreInit() {
    rt::NativeApplication::instance().setKeepAwake(true);
    // Done before the base class's own preparation runs.
    Device::detectDevice();
    DocumentRoot::onPreInit();
}

void Index::onInit() {
    MainModel::instance().init();
    // The result is unused; the call only makes sure the instance exists.
    Utils::instance();
    // Set before gotoSection, so it already applies to the first section.
    SectionManager::setFlow(SectionFlow::SWIPE);
    CORE::gotoSection("login", SectionDirection::NORMAL);
}

std::unique_ptr<Initializer> Index::makeDataStep() {
    return std::make_unique<DataInitializer>();
}

std::unique_ptr<Initializer> Index::makeSectionsStep() {
    return std::make_unique<SectionsInitializer>();
}

std::unique_ptr<Initializer> Index::makeViewStep() {
    return std::make_unique<ViewInitializer>();
}
