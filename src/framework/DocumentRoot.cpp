#include "framework/DocumentRoot.h"

#include "framework/CORE.h"
#include "runtime/core/NativeApplication.h"

DocumentRoot::DocumentRoot(LaunchParameters parameters) : parameters_(std::move(parameters)) {
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &DocumentRoot::onAddedToStage);
}

DocumentRoot::~DocumentRoot() = default;

void DocumentRoot::onAddedToStage(rt::Event&) {
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &DocumentRoot::onAddedToStage);
    // The stage is never scaled by the runtime and its origin is the top left corner already:
    // each screen scales itself.
    // The settings outlive a root that goes before its start-up data is in.
    CORE::init(*this, [root = rt::WeakRef<DocumentRoot>(this)] {
        if (auto self = root.lock()) {
            self->onPreInit();
        }
    });
}

void DocumentRoot::onPreInit() {
    rt::NativeApplication::instance().setFullScreen(true);
    steps_.clear();
    steps_.push_back(makeDataStep());
    steps_.push_back(makeSectionsStep());
    steps_.push_back(makeViewStep());
    runStep(0);
}

void DocumentRoot::runStep(std::size_t index) {
    if (index == steps_.size()) {
        onInit();
        return;
    }
    if (!steps_[index]) {
        runStep(index + 1);
        return;
    }
    steps_[index]->init([this, index] { runStep(index + 1); });
}
