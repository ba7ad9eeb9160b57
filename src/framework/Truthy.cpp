/*
 * Sorts a JSON value by its type first and then looks at its content; for a text only emptiness
 * counts, so "0" and "false" are truthy.
 */
#include "framework/Truthy.h"

#include <cmath>

bool isTruthy(const nlohmann::json& value) {
    using json = nlohmann::json;
    switch (value.type()) {
        case json::value_t::null:
        case json::value_t::discarded:
            return false;
        case json::value_t::boolean:
            return value.get<bool>();
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: {
            const double number = value.get<double>();
            // NaN differs from 0, so it needs its own test to come out false.
            return number != 0 && !std::isnan(number);
        }
        case json::value_t::string:
            return !value.get_ref<const std::string&>().empty();
        default:
            return true;  // objects, arrays and binary data, empty ones too
    }
}
