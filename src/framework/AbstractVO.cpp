/*
 * Fills a record from an XML element: parseXML walks the record's own field table, and the type of
 * each stored pointer picks the conversion that writes the child's text through it.
 */
#include "framework/AbstractVO.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Leading blanks skipped, then an optional sign and digits; anything else gives 0.
int integerOf(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') {
        ++text;
    }
    if (*text == '+') {
        ++text;
    }
    int value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    // Parsing stops at the first character that is no digit, so "12px" gives 12; a number outside
    // the int range reports an error and gives 0.
    auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() ? value : 0;
}

double realOf(const char* text) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // An end pointer still at the start means no number was read, so a blank child gives NaN just
    // like a missing one.
    return end == text ? std::numeric_limits<double>::quiet_NaN() : value;
}

struct Assign {
    pugi::xml_node child;
    void operator()(int* field) const { *field = child ? integerOf(child.text().get()) : 0; }
    void operator()(double* field) const {
        *field = child ? realOf(child.text().get()) : std::numeric_limits<double>::quiet_NaN();
    }
    void operator()(bool* field) const {
        *field = child && std::string_view(child.text().get()) == "true";
    }
    void operator()(std::string* field) const { *field = child ? child.text().get() : ""; }
};
}  // namespace

void AbstractVO::parseXML(const pugi::xml_node& element) {
    for (const auto& [source, field] : declaredFields()) {
        std::visit(Assign{element.child(source)}, field);
    }
}
