#include "model/Utils.h"

#include <stdexcept>

#include "model/ReplyValue.h"
#include "runtime/core/Resets.h"
#include "runtime/platform/NumberFormat.h"
#include "runtime/platform/SecureRandom.h"

namespace {

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLocalChar(char c) {
    return isLower(c) || isDigit(c) || c == '.' || c == '_' || c == '-';
}
bool isDomainChar(char c) {
    return isLower(c) || isDigit(c) || c == '.' || c == '-';
}

/// After the "@" at `at`: one or more domain characters, then "." and two lower-case letters
/// (the pattern's ending of two to four letters needs only its first two, as nothing anchors it).
bool domainFollows(const std::string& s, std::size_t at) {
    std::size_t end = at + 1;
    while (end < s.size() && isDomainChar(s[end])) {
        ++end;
    }
    for (std::size_t dot = at + 2; dot + 2 < end; ++dot) {
        if (s[dot] == '.' && isLower(s[dot + 1]) && isLower(s[dot + 2])) {
            return true;
        }
    }
    return false;
}

}  // namespace

Utils& Utils::instance() {
    if (!instance_) {
        new Utils();
    }
    return *instance_;
}

Utils::Utils() {
    if (instance_) {
        throw std::logic_error("Utils can only be accessed through SiteModel.instance");
    }
    instance_ = this;
    serverTime_ = rt::make<ServerTimeController>();
}

void Utils::resetForTests() {
    delete instance_;
    instance_ = nullptr;
    serverTime_ = nullptr;
}

ServerTimeController& Utils::serverTime() {
    instance();
    return *serverTime_;
}

ServerTimeController::Date Utils::TIME() {
    return serverTime().getDate();
}

std::string Utils::formatNumber(double num) {
    return rt::NumberFormat::formatNumber(num);
}

std::string Utils::simplifyNumber(int n, int min) {
    const auto tenths = [](int value, int unit) {
        return ReplyValue::numberText((value / unit) / 10.0);
    };
    if (n < min || n < 1000) {
        return std::to_string(n);
    }
    if (n < 100000) {
        return tenths(n, 100) + "k";
    }
    if (n < 1000000) {
        return std::to_string(n / 1000) + "k";
    }
    if (n < 100000000) {
        return tenths(n, 100000) + "M";
    }
    return std::to_string(n / 1000000) + "M";
}

std::string Utils::simplifyNumber(double n, int min) {
    return simplifyNumber(static_cast<int>(ReplyValue::toInt(n)), min);
}

// A linear scan in place of a regular expression: the pattern is a plain unanchored search,
// and the standard library's matcher recurses once per character of a long input.
bool Utils::isValidEmail(const std::string& s) {
    for (std::size_t at = 1; at < s.size(); ++at) {
        if (s[at] == '@' && isLocalChar(s[at - 1]) && domainFollows(s, at)) {
            return true;
        }
    }
    return false;
}

std::string Utils::generatePassword(int nChar) {
    std::string password;
    for (int i = 0; i < nChar; ++i) {
        password += PASSWORD_ALPHABET[rt::SecureRandom::uniform(58)];
    }
    return password;
}

namespace {

const rt::Resets reset{rt::ResetStage::Model, &Utils::resetForTests};

}  // namespace
