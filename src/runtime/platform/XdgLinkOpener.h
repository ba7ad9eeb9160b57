#pragma once
// Opens links with xdg-open, started directly (no shell ever sees the address) and left to run
// on its own; finished children are reaped on later calls without waiting.

#include "runtime/platform/LinkOpener.h"

#include <sys/types.h>

#include <functional>
#include <vector>

namespace rt {

class XdgLinkOpener : public ILinkOpener {
  public:
    /// Starts a program from an argument vector (argv[0] looked up in PATH); true when started.
    using Spawn = std::function<bool(const std::vector<std::string>& argv)>;

    XdgLinkOpener() : XdgLinkOpener(&spawnDetached) {}
    explicit XdgLinkOpener(Spawn spawn) : spawn_(std::move(spawn)) {}

    bool open(const std::string& address) override;

    /// True for http://, https:// and mailto: addresses (scheme in any case) without control
    /// characters.
    static bool isAllowed(const std::string& address);
    /// The argument vector that opens `address`: the address is one argument, never parsed.
    static std::vector<std::string> command(const std::string& address);

    /// posix_spawnp without waiting; children of earlier calls that have ended are reaped.
    static bool spawnDetached(const std::vector<std::string>& argv);

  private:
    static void reapFinished();

    Spawn spawn_;
    static inline std::vector<pid_t> children_;
};

}  // namespace rt
