#pragma once
// Opens an address (a web page, a mail draft) in the platform's own application.
// `LinkOpener::main()` is the process-wide opener; tests put a fake in its place.

#include <string>

namespace rt {

class ILinkOpener {
  public:
    virtual ~ILinkOpener() = default;

    /// Hands `address` to the platform without waiting for it. Only http, https and mailto
    /// addresses are opened; false when the address is refused or nothing could be started.
    virtual bool open(const std::string& address) = 0;
};

/// The process-wide opener: xdg-open on this platform, made on first use, unless a replacement
/// is set.
class LinkOpener {
  public:
    static ILinkOpener& main();
    /// Puts `opener` in place of the default (nullptr puts the default back). The caller keeps
    /// ownership and must reset it before the replacement dies.
    static void setMain(ILinkOpener* opener);

  private:
    static inline ILinkOpener* replacement_ = nullptr;
};

}  // namespace rt
