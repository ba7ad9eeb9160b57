#pragma once
// Number texts, the e-mail test, guest passwords and the server-corrected date. Its static
// state is the server-time controller, made when the utilities are first used.

#include <string>

#include "controllers/ServerTimeController.h"

class Utils {
  public:
    /// The one instance; making it starts the server-time controller.
    static Utils& instance();
    /// Refused once the utilities exist: "Utils can only be accessed through SiteModel.instance".
    Utils();
    Utils(const Utils&) = delete;
    Utils& operator=(const Utils&) = delete;

    /// Drops the instance and the server-time controller (tests).
    static void resetForTests();

    /// The server-corrected date, in whole seconds.
    static ServerTimeController::Date TIME();

    /// Digit groups of the neutral locale, no fraction digits: 1234567 reads "1,234,567".
    static std::string formatNumber(double num);
    /// A short text for a count: 12345 reads "12.3k", 1234567 "1.2M"; below `min` in full.
    static std::string simplifyNumber(int n, int min = 10000);
    /// Cut to a 32-bit integer first.
    static std::string simplifyNumber(double n, int min = 10000);
    /// Whether some stretch of `s` looks like a lower-case e-mail address.
    static bool isValidEmail(const std::string& s);
    /// `nChar` characters of the password alphabet, from the system's secure random source.
    static std::string generatePassword(int nChar = 8);

    /// 59 characters; indices 0 to 57 are drawn, so the final "9" never appears.
    static inline const std::string PASSWORD_ALPHABET =
        "abchefghjkmnpqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

  private:
    static ServerTimeController& serverTime();

    static inline Utils* instance_ = nullptr;
    static inline rt::Ref<ServerTimeController> serverTime_;
};
