#pragma once
// The sign-in screen as the controllers reach it: its two static operations, the only road to
// the device's encrypted store, and the two calls an account provider answers a sign-in with.
// The screen itself (view/sections/login/LoginSection) implements it.

#include <string>

#include "framework/Section.h"

class ILoginSection : public Section {
  public:
    /// The digit appended to every stored value.
    static constexpr unsigned dataVersion = 4;

    /// Stores the value's UTF-8 text followed by the digit "4" under `key`.
    static void saveItem(const std::string& key, const std::string& value);
    /// The text stored under `key` without its final digit; "" when nothing is stored.
    static std::string loadItem(const std::string& key);

    /// Stores the sign-in type as "user-type", then sets it on the user model.
    virtual void setUserType(const std::string& type) = 0;
    /// After a provider sign-in: stores the player's name and id, then signs in with them.
    virtual void registOrLoginGameCenterUser(const std::string& id, const std::string& player,
                                             const std::string& email = "") = 0;
};
