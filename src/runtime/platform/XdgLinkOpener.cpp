/*
 * Checks an address, wraps it in an argument vector and hands that to the stored spawn function,
 * by default a posix_spawnp launch. Started process ids collect in one static list shared by all
 * openers, and each default launch first reaps those that have ended. A true result means the
 * program started, not that the link was shown.
 */
#include "runtime/platform/XdgLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fmt/core.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace rt {

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

}  // namespace

bool XdgLinkOpener::isAllowed(const std::string& address) {
    const bool knownScheme = startsWithNoCase(address, "http://") ||
                             startsWithNoCase(address, "https://") ||
                             startsWithNoCase(address, "mailto:");
    const bool control = std::any_of(address.begin(), address.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c)) != 0;
    });
    return knownScheme && !control;
}

std::vector<std::string> XdgLinkOpener::command(const std::string& address) {
    return {"xdg-open", address};
}

bool XdgLinkOpener::open(const std::string& address) {
    if (!isAllowed(address)) {
        fmt::print(stderr, "Link refused, only http, https and mailto addresses open: {}\n",
                   address);
        return false;
    }
    if (!spawn_(command(address))) {
        fmt::print(stderr, "Link could not be opened: {}\n", address);
        return false;
    }
    return true;
}

bool XdgLinkOpener::spawnDetached(const std::vector<std::string>& argv) {
    reapFinished();
    // The pointers borrow from `argv`, which outlives the spawn call; the closing null marks the
    // end of the vector.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return false;
    }
    children_.push_back(child);
    return true;
}

void XdgLinkOpener::reapFinished() {
    // waitpid gives 0 while a child still runs, which keeps its id; the id itself (reaped just
    // now) or -1 (nothing left to wait for) drops it.
    std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace rt
