/*
 * Converts through ICU with the default locale's rules; the text can grow, as "ß" becomes "SS".
 */
#include "framework/UpperCaseTextField.h"

#include <unicode/unistr.h>

std::string UpperCaseTextField::toUpper(const std::string& utf8) {
    std::string out;
    icu::UnicodeString::fromUTF8(utf8).toUpper().toUTF8String(out);
    return out;
}
