#include "framework/UpperCaseTextField.h"

#include <unicode/unistr.h>

void UpperCaseTextField::setText(std::string utf8) {
    rt::TextField::setText(toUpper(utf8));
}

std::string UpperCaseTextField::toUpper(const std::string& utf8) {
    std::string out;
    icu::UnicodeString::fromUTF8(utf8).toUpper().toUTF8String(out);
    return out;
}
