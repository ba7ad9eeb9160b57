/*
 * Turns a mangled type name into readable text, or returns it unchanged when demangling fails.
 */
#include "framework/SectionDefinition.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string SectionDefinition::nameOf(const char* mangled) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}
