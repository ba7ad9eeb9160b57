#pragma once
// A text field that shows all its text in capitals.

#include <string>

#include "runtime/display/TextField.h"

class UpperCaseTextField : public rt::TextField {
  public:
    /// Sets the text in capitals.
    void setText(std::string utf8);

    static std::string toUpper(const std::string& utf8);
};
