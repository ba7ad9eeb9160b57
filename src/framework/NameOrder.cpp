/*
 * Compares the Unicode case foldings of two UTF-8 names by code unit, not by any locale's
 * alphabet.
 */
#include "framework/NameOrder.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

bool nameBefore(const std::string& a, const std::string& b) {
    return icu::UnicodeString::fromUTF8(a).caseCompare(icu::UnicodeString::fromUTF8(b),
                                                       U_FOLD_CASE_DEFAULT) < 0;
}
