#pragma once
// The model's road to the section navigator: the section on screen and the move to another.
// `main()` goes through CORE; tests put a stand-in in its place.

#include <string>

class SectionNavigator {
  public:
    virtual ~SectionNavigator() = default;

    virtual std::string currentPath() const;
    virtual void gotoSection(const std::string& path, const std::string& direction);

    static SectionNavigator& main();
    /// Puts `navigator` in place of the default (nullptr puts the default back). The caller
    /// keeps ownership and must reset it before the replacement dies.
    static void setMain(SectionNavigator* navigator) { replacement_ = navigator; }

  private:
    static inline SectionNavigator* replacement_ = nullptr;
};
