#pragma once
// A text field that shows all its text in capitals.

#include <string>

#include "runtime/display/TextField.h"

class UpperCaseTextField : public rt::TextField {
  public:
    static std::string toUpper(const std::string& utf8);

  protected:
    /// Whatever sets the text, through any handle, stores it in capitals.
    std::string storedText(std::string utf8) const override { return toUpper(utf8); }
};
