#pragma once
// What the sign-in screen needs of an account provider: it registers itself once, then starts
// provider sign-ins; the provider answers through the screen's setUserType and
// registOrLoginGameCenterUser, or by closing the overlay with an error text.

#include "runtime/core/RefCounted.h"

class ILoginSection;

class ISocialGame : public rt::RefCounted {
  public:
    virtual void registerEvents(ILoginSection& loginSection) = 0;
    virtual void login() = 0;
};
