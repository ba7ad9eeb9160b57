#pragma once
// Base of records filled from one XML element: each record declares, per field, the child
// element that supplies it; parseXML converts the child's text by the field's type.

#include <string>
#include <variant>
#include <vector>

#include <pugixml.hpp>

class AbstractVO {
  public:
    virtual ~AbstractVO() = default;

    /// Integers: 0 without a child or a number; reals: NaN without a child; booleans: true
    /// exactly for "true"; texts: "" without a child.
    void parseXML(const pugi::xml_node& element);
    void parse(const pugi::xml_node& element) { parseXML(element); }

  protected:
    using FieldRef = std::variant<int*, double*, bool*, std::string*>;
    struct Field {
        const char* source;
        FieldRef field;
    };
    virtual std::vector<Field> declaredFields() = 0;
};
