#pragma once
// A copy of the built package for one test, whose settings file points the game at the
// test's own development server.

#include <filesystem>

#include "e2e/support/DevServerProcess.h"

namespace e2e {

/// Copies the package into `folder` and rewrites the server addresses of its settings file;
/// throws std::runtime_error when it cannot.
void copyPackage(const std::filesystem::path& folder, const DevServerProcess& server);

}  // namespace e2e
