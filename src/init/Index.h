#pragma once
// The application's entry object: keeps the device awake and measures it before the steps,
// then starts the model and shows the sign-in screen.

#include "framework/DocumentRoot.h"

class Index : public DocumentRoot {
  public:
    using DocumentRoot::DocumentRoot;

  protected:
    void onPreInit() override;
    void onInit() override;
    std::unique_ptr<Initializer> makeDataStep() override;
    std::unique_ptr<Initializer> makeSectionsStep() override;
    std::unique_ptr<Initializer> makeViewStep() override;
};
