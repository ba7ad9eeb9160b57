#pragma once
// A scripted run: the commands of a script file, one a line, checked as a whole before the run
// starts, each with its line number for error messages.

#include <optional>
#include <string>
#include <vector>

enum class ScriptVerb {
    Wait,
    Tap,
    Press,
    Move,
    Release,
    Key,
    Type,
    Shot,
    Section,
    Texts,
    Buttons,
    Await,
    Goto,
    Mark,
    Quit
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Wait;
    int line = 0;
    /// Milliseconds of wait and await.
    long ms = 0;
    /// Stage pixels of tap, press, move and release.
    double x = 0;
    double y = 0;
    /// The key code of key.
    unsigned keyCode = 0;
    /// The text of type, the file of shot, the section path of await and goto, the button name
    /// of tap, press and release @NAME, the name of mark ("-" for none).
    std::string text;
    /// tap, press and release @NAME: the centre of the topmost button of that name.
    bool byName = false;
};

struct Script {
    std::vector<ScriptCommand> commands;

    /// The script of `source`, or nothing with why it cannot run in `error` ("line N: ...").
    /// Blank lines and lines starting with '#' are skipped.
    static std::optional<Script> parse(const std::string& source, std::string& error);
    /// Reads and parses the file; `error` names the file or the line.
    static std::optional<Script> load(const std::string& path, std::string& error);
    /// The commands the scripts know, for the usage text.
    static const char* help();
};
