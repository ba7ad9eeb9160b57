#pragma once
// Runs a script's commands in order on a target: waits run frames, input goes to the stage
// in stage pixels, shots save the frame, `section` prints the current section path. The run
// stops at `quit`, at the end of the script, at a failing command (with its line number) or
// when the application ends the run itself. `texts` prints what the text fields show,
// `buttons` the canvas buttons a press reaches; tap, press and release @NAME press the topmost
// button of that name at its centre; `goto` moves to a section by its path; `mark` names the
// frames that follow for the target's frame log.

#include <functional>
#include <ostream>
#include <string>

#include "init/Script.h"
#include "init/ScriptTarget.h"

class ScriptRunner {
  public:
    /// What the commands read of the game.
    struct Probe {
        /// The current section path ("" before the first).
        std::function<std::string()> section;
        /// No transition blocks input.
        std::function<bool()> settled;
        /// Goes to a declared section as a deep link would; false for an unknown path.
        std::function<bool(const std::string&)> navigate;

        /// The game's navigator and display levels.
        static Probe game();
    };

    /// The status of a run whose command failed.
    static constexpr int kCommandFailed = 1;
    /// The status of a run that names a button the stage does not show, as of a bad line.
    static constexpr int UNKNOWN_BUTTON = 65;

    ScriptRunner(ScriptTarget& target, Probe probe, std::ostream& out, std::ostream& errors);

    /// Returns the exit status: the application's own when the run ended, kCommandFailed
    /// when a command failed.
    int run(const Script& script);

    /// Runs frames for `ms` of game time, or until `until` holds or the run ends.
    void runFor(rt::Millis ms, const std::function<bool()>& until = {});

  private:
    /// False when the run stops here.
    bool execute(const ScriptCommand& command);
    /// Feeds a pointer, key or text command to the stage.
    void input(const ScriptCommand& command);
    /// Prints the text of every text field that shows on the stage, in drawing order.
    void printTexts(const rt::DisplayObject& object, const rt::Stage& stage);
    /// Prints one line per pressable canvas button, topmost first.
    void printButtons();
    /// Points a tap, press or release @NAME at its button; false when none shows.
    /// Runs frames until a button named as the command says is pressable, or its time is up.
    bool awaitButton(const ScriptCommand& command);
    bool aimAtButton(ScriptCommand& command);
    bool fail(const ScriptCommand& command, const std::string& problem,
              int status = kCommandFailed);

    ScriptTarget& target_;
    Probe probe_;
    std::ostream& out_;
    std::ostream& errors_;
    int failedStatus_ = 0;
};
