#pragma once
// One row of the section table: the section class, its display level and path.

#include <functional>
#include <string>
#include <typeindex>

#include "framework/Section.h"
#include "runtime/core/RefCounted.h"

struct SectionDefinition {
    std::type_index type = typeid(void);
    /// The class's name, for error texts.
    std::string typeName;
    std::function<rt::Ref<Section>()> create;
    std::string level;
    std::string path;
    /// Applied to the section once, right after it is made.
    std::function<void(Section&)> initObj;
    bool keepInMemory = true;

    template <class T>
    static SectionDefinition of(std::string level, std::string path,
                                std::function<void(Section&)> initObj = {},
                                bool keepInMemory = true) {
        return {typeid(T),
                nameOf(typeid(T).name()),
                [] { return rt::Ref<Section>(rt::make<T>()); },
                std::move(level),
                std::move(path),
                std::move(initObj),
                keepInMemory};
    }
    /// The readable name of a class, from its mangled name.
    static std::string nameOf(const char* mangled);
};
