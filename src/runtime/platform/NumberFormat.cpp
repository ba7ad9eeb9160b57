/*
 * Turns integers and doubles into UTF-8 digit text through one ICU formatter, built on first use
 * and shared by both public calls. Each call formats into an ICU string and then converts that. A
 * formatter that cannot be built surfaces as an exception from the formatting call.
 */
#include "runtime/platform/NumberFormat.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

namespace rt {

namespace {

/// Made once: building an ICU formatter loads locale data.
const icu::NumberFormat& formatter() {
    // If the lambda throws, the static stays uninitialised, so the next call tries to build the
    // formatter again.
    static const std::unique_ptr<icu::NumberFormat> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !format) {
            throw std::runtime_error(std::string("ICU number format unavailable: ") +
                                     u_errorName(status));
        }
        format->setMaximumFractionDigits(0);
        format->setGroupingUsed(true);
        return format;
    }();
    return *instance;
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string NumberFormat::formatInteger(std::int64_t value) {
    icu::UnicodeString text;
    formatter().format(static_cast<int64_t>(value), text);
    return toUtf8(text);
}

std::string NumberFormat::formatNumber(double value) {
    icu::UnicodeString text;
    formatter().format(value, text);
    return toUtf8(text);
}

}  // namespace rt
