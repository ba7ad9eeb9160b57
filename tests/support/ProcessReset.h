#pragma once
// Every process-wide service of the game back to its start, so that no test sees what the one
// before it left. Each service registers its own reset (`rt::Resets`) where it is defined.

namespace test_support {

/// The game's own state: singletons, the bus, the clock and its tweens, the package root (the
/// build's) and the game's statics.
void resetGameState();

/// Back to the real platform: no stand-in in place of a service (network, store, SDKs, links,
/// picture loads, RTMP connections, the navigator).
void resetPlatformServices();

/// Both of the above: what every fixture calls before and after each test.
void resetProcessState();

}  // namespace test_support
