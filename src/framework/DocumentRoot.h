#pragma once
// Base of the application's entry object. Once on the stage it starts the core; when settings
// and style sheet are in, onPreInit runs, whose base part goes full screen and runs the data,
// sections and view steps in turn; then onInit runs.

#include <memory>

#include "framework/Initializer.h"
#include "framework/TivelCore.h"
#include "runtime/display/Sprite.h"

class DocumentRoot : public rt::Sprite {
  public:
    explicit DocumentRoot(LaunchParameters parameters = {});
    ~DocumentRoot() override;

    /// The name-value texts the application was launched with.
    const LaunchParameters& parameters() const { return parameters_; }

  protected:
    /// Runs once settings and style sheet are in; the base goes full screen and starts the
    /// steps.
    virtual void onPreInit();
    /// Runs when the steps are done.
    virtual void onInit() {}

    /// The steps; a null step is skipped.
    virtual std::unique_ptr<Initializer> makeDataStep() { return nullptr; }
    virtual std::unique_ptr<Initializer> makeSectionsStep() { return nullptr; }
    virtual std::unique_ptr<Initializer> makeViewStep() { return nullptr; }

  private:
    void onAddedToStage(rt::Event& event);
    void runStep(std::size_t index);

    LaunchParameters parameters_;
    std::vector<std::unique_ptr<Initializer>> steps_;
};
