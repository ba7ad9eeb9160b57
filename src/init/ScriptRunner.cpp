/*
 * Plays a parsed script against a target, one command after the other. run passes each command to
 * execute, which prints, navigates, saves a picture, feeds the stage through input, or lets time
 * pass. Only runFor asks the target for frames, so commands between two waits act on the stage
 * without a frame requested between them. execute returns false both for quit and for a failure;
 * failedStatus_, set by fail, tells run which it was.
 */
#include "init/ScriptRunner.h"

#include <stdexcept>

#include "framework/CORE.h"
#include "framework/DisplayManager.h"
#include "framework/SectionDirection.h"
#include "framework/StageButtons.h"
#include "framework/UncaughtErrors.h"
#include "model/SectionNavigator.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/display/TextField.h"

namespace {
/// Line breaks written as "\n", so that every field takes one line of output.
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        // Each break character gives its own mark, so "a\r\nb" is written with two marks between
        // the letters.
        if (c == '\n' || c == '\r') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}
}  // namespace

ScriptRunner::Probe ScriptRunner::Probe::game() {
    // Until the start-up has made the display levels there is no navigator to ask.
    return {[] { return DisplayManager::exists() ? CORE::getCurrentSectionPath() : ""; },
            [] { return DisplayManager::exists() && !DisplayManager::instance().blocking(); },
            [](const std::string& path) {
                // Before the display levels exist the answer is false, so a goto that comes too
                // early fails the run; an await on a section path is the way to let start-up
                // finish first.
                if (!DisplayManager::exists()) {
                    return false;
                }
                try {
                    // Called for its check alone, and the result is dropped. The invalid_argument
                    // for an unknown path becomes false here, before the navigator is asked to
                    // move.
                    CORE::getSection(path);
                } catch (const std::invalid_argument&) {
                    return false;
                }
                SectionNavigator::main().gotoSection(path, SectionDirection::LEFT);
                return true;
            }};
}

// The target and both streams are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(ScriptTarget& target, Probe probe, std::ostream& out,
                           std::ostream& errors)
    : target_(target), probe_(std::move(probe)), out_(out), errors_(errors) {}

int ScriptRunner::run(const Script& script) {
    auto& application = rt::NativeApplication::instance();
    for (const ScriptCommand& command : script.commands) {
        // Asked before each command, so nothing more is sent to a target whose run has ended, for
        // example after a wait during which the application asked to exit.
        if (target_.ended() || !execute(command)) {
            break;
        }
    }
    // A failed command decides the status, even when the application has asked to exit with
    // another one.
    if (failedStatus_ != 0) {
        return failedStatus_;
    }
    // An exit the application asked for keeps its own status. Otherwise, after quit or the last
    // command, the exit is requested here with 0.
    if (!application.exitRequested()) {
        application.exit(0);
    }
    return application.exitStatus();
}

// The condition is asked before each frame, so one that already holds runs no frame. Without it at
// least one frame runs, even for 0 ms. Passing end to the target keeps the last frame from going
// beyond the time: from 1000, a wait of 50 with 20 ms frames stops at 1020, 1040 and 1050.
void ScriptRunner::runFor(rt::Millis ms, const std::function<bool()>& until) {
    const rt::Millis end = target_.now() + ms;
    do {
        if (until && until()) {
            return;
        }
        target_.frame(end);
    } while (target_.now() < end && !target_.ended());
}

bool ScriptRunner::execute(const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::Wait:
            runFor(command.ms);
            return true;
        case ScriptVerb::Shot:
            // fail comes last in such chains because it prints and sets the status; it is reached
            // only when everything before it is false.
            return target_.screenshot(command.text) ||
                   fail(command, "cannot write " + command.text);
        case ScriptVerb::Section:
            out_ << "section: " << probe_.section() << std::endl;
            return true;
        case ScriptVerb::Texts:
            printTexts(target_.stage(), target_.stage());
            out_.flush();
            return true;
        case ScriptVerb::Await: {
            if (command.byName) {
                return awaitButton(command);
            }
            // Both parts are needed: while the path matches but a transition still blocks input, a
            // following tap could be lost, so frames go on.
            auto arrived = [&] { return probe_.section() == command.text && probe_.settled(); };
            runFor(command.ms, arrived);
            // Asked again because runFor can stop on time right after a frame, without testing the
            // condition once more. A run that ended meanwhile is no failure; run then returns the
            // application's status.
            return arrived() || target_.ended() ||
                   fail(command, "await " + command.text + ": the section is still \"" +
                                     probe_.section() + "\" after " + std::to_string(command.ms) +
                                     " ms");
        }
        case ScriptVerb::Goto: {
            bool known = false;
            // The screen's build runs here, whose errors are dropped as in any frame.
            UncaughtErrors::guard(
                [&] { known = probe_.navigate && probe_.navigate(command.text); });
            return known || fail(command, "goto " + command.text + ": no such section");
        }
        case ScriptVerb::Buttons:
            printButtons();
            return true;
        case ScriptVerb::Mark:
            target_.mark(command.text);
            return true;
        case ScriptVerb::Quit:
            return false;
        default: {
            // The script's command is const, so the button's centre goes into a copy. It is looked
            // up when the command runs, at the place the button has then. Commands without byName
            // pass through unchanged.
            ScriptCommand aimed = command;
            if (aimed.byName && !aimAtButton(aimed)) {
                return fail(command, "no button @" + command.text + " on the stage",
                            UNKNOWN_BUTTON);
            }
            // Input runs handlers, whose errors are dropped as in any frame.
            UncaughtErrors::guard([&] { input(aimed); });
            return true;
        }
    }
}

// Expects x and y to be final: execute has already turned an @NAME into coordinates.
void ScriptRunner::input(const ScriptCommand& command) {
    rt::Stage& stage = target_.stage();
    switch (command.verb) {
        case ScriptVerb::Tap:
            // Down and up follow each other with no frame between them. Holding a button over
            // frames takes press, wait and release.
            stage.pointerDown(command.x, command.y);
            stage.pointerUp(command.x, command.y);
            break;
        case ScriptVerb::Press:
            stage.pointerDown(command.x, command.y);
            break;
        case ScriptVerb::Move:
            stage.pointerMove(command.x, command.y);
            break;
        case ScriptVerb::Release:
            stage.pointerUp(command.x, command.y);
            break;
        case ScriptVerb::Key:
            stage.keyDown(command.keyCode);
            stage.keyUp(command.keyCode);
            break;
        case ScriptVerb::Type:
            stage.textInput(command.text);
            break;
        default:
            break;
    }
}

void ScriptRunner::printTexts(const rt::DisplayObject& object, const rt::Stage& stage) {
    // Leaves out the whole subtree, since children of a hidden or fully transparent parent do not
    // show either.
    if (!object.visible() || object.alpha() <= 0) {
        return;
    }
    if (auto* field = dynamic_cast<const rt::TextField*>(&object)) {
        rt::Rect bounds = field->getBounds(nullptr);
        // The comparisons are strict, so a field that only touches an edge is off the stage: x
        // -100 with width 100 ends at 0 and is not printed. Children are still visited when a
        // container lies outside.
        bool onStage = bounds.x < stage.stageWidth() && bounds.y < stage.stageHeight() &&
                       bounds.x + bounds.width > 0 && bounds.y + bounds.height > 0;
        if (onStage && !field->text().empty()) {
            out_ << "text: " << oneLine(field->text()) << "\n";
        }
    }
    if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            printTexts(*child, stage);
        }
    }
}

void ScriptRunner::printButtons() {
    for (const StageButton& button : StageButtons::list(target_.stage())) {
        // The casts cut the fraction towards zero, so 10.9 is printed as 10.
        out_ << "button: " << button.name << " " << static_cast<int>(button.rect.x) << " "
             << static_cast<int>(button.rect.y) << " " << static_cast<int>(button.rect.width) << " "
             << static_cast<int>(button.rect.height) << "\n";
    }
    out_.flush();
}

// Works like the await on a section path, with the same second look after the last frame, but a
// timeout gives UNKNOWN_BUTTON instead of kCommandFailed.
bool ScriptRunner::awaitButton(const ScriptCommand& command) {
    auto shown = [&] { return StageButtons::find(target_.stage(), command.text).has_value(); };
    runFor(command.ms, shown);
    return shown() || target_.ended() ||
           fail(command,
                "await @" + command.text + ": no such button after " + std::to_string(command.ms) +
                    " ms",
                UNKNOWN_BUTTON);
}

// On false the command is left as it was. Otherwise it gets the centre: x 100 and width 40 give
// 120.
bool ScriptRunner::aimAtButton(ScriptCommand& command) {
    auto button = StageButtons::find(target_.stage(), command.text);
    if (!button) {
        return false;
    }
    command.x = button->rect.x + button->rect.width / 2;
    command.y = button->rect.y + button->rect.height / 2;
    return true;
}

// Returns false in every case, so that execute can report a failure and stop the run in one return
// statement.
bool ScriptRunner::fail(const ScriptCommand& command, const std::string& problem, int status) {
    errors_ << "script line " << command.line << ": " << problem << std::endl;
    failedStatus_ = status;
    return false;
}
