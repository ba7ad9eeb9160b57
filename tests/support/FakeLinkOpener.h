#pragma once
// Test double of the link opener: records the addresses it was asked to open.

#include "runtime/platform/LinkOpener.h"

#include <vector>

namespace rt {

class FakeLinkOpener : public ILinkOpener {
  public:
    bool open(const std::string& address) override {
        opened.push_back(address);
        return result;
    }

    std::vector<std::string> opened;
    /// What open() answers.
    bool result = true;
};

}  // namespace rt
