/*
 * Compares object-like values and reads typed content out of an AmfValue, giving the caller's
 * fallback or nullptr when the type does not match.
 */
#include "runtime/net/AmfValue.h"

namespace rt {

bool AmfObject::operator==(const AmfObject& other) const {
    // Vectors compare element by element, so equal properties in a different order make two
    // objects unequal.
    return className == other.className && properties == other.properties;
}

bool AmfEcmaArray::operator==(const AmfEcmaArray& other) const {
    return properties == other.properties;
}

double AmfValue::numberOr(double fallback) const {
    const double* number = as<double>();
    return number ? *number : fallback;
}

std::string AmfValue::stringOr(std::string fallback) const {
    const std::string* text = as<std::string>();
    return text ? *text : fallback;
}

const AmfValue* AmfValue::property(std::string_view name) const {
    const AmfProperties* properties = nullptr;
    if (const auto* object = as<AmfObject>()) {
        properties = &object->properties;
    } else if (const auto* array = as<AmfEcmaArray>()) {
        properties = &array->properties;
    }
    if (properties) {
        for (const AmfProperty& property : *properties) {
            if (property.name == name) {
                // The first match wins when a name occurs twice. The pointer refers into this
                // value's own vector.
                return &property.value;
            }
        }
    }
    return nullptr;
}

}  // namespace rt
