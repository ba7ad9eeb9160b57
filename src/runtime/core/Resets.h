#pragma once
// How each process-wide service goes back to its start, registered in the service's own file,
// so that tests put every service back without a list of them. Nothing runs a reset in the
// game itself.

namespace rt {

/// The order resets run in: what shows state before the state it shows, each layer before the
/// one under it, and the stand-ins for platform services on their own.
enum class ResetStage { Screens, Model, Framework, Runtime, StandIns };

class Resets {
  public:
    /// Registers `reset` under `stage`: made once, as a static of the service's file.
    Resets(ResetStage stage, void (*reset)());

    /// Runs every reset of `stage`, in no set order: those of one stage do not touch each other.
    static void run(ResetStage stage);
};

}  // namespace rt
