/*
 * Turns script text into a list of commands, or into one message saying why it cannot.
 * Script::load reads the whole file and hands it to Script::parse, which goes line by line, skips
 * blanks and comments and lets parseLine check the words and fill one command. An empty string
 * from parseLine means success, anything else is the problem text. The first bad line ends the
 * parse, so a caller gets either every command or none.
 */
#include "init/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "runtime/display/InputEvents.h"

namespace {

const std::map<std::string, unsigned>& keyNames() {
    // Built at the first call and shared by later ones. parseLine compares the result of find with
    // end() from separate calls, which works because each call returns a reference to this same
    // map.
    static const std::map<std::string, unsigned> names = {
        {"back", rt::KeyboardEvent::BACK},
        {"enter", rt::KeyboardEvent::ENTER},
        {"backspace", rt::KeyboardEvent::BACKSPACE},
    };
    return names;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        found.push_back(word);
    }
    return found;
}

// The whole word must be the number: "250" passes, while "250ms" fails because the conversion
// stops at the "m". "-5" converts but is refused by the range check, and a value too large for
// long sets the error.
bool parseMillis(const std::string& text, long& ms) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    return error == std::errc() && end == text.data() + text.size() && ms >= 0;
}

bool parseCoordinate(const std::string& text, double& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which isfinite refuses. Negative and fractional
    // coordinates such as "-3.5" pass.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

/// Everything after the verb and one blank, as written.
std::string restAfterVerb(const std::string& line, const std::string& verb) {
    // The first match is the verb itself, since only blanks can stand before it. One blank is
    // dropped and later ones are kept: "type  hi" gives " hi". A bare "type" puts start at the
    // line's end and gives "".
    std::size_t start = line.find(verb) + verb.size();
    return start < line.size() ? line.substr(start + 1) : "";
}

/// Fills `command` from the words of one line; returns what is wrong, or "".
std::string parseLine(const std::string& line, ScriptCommand& command) {
    static const std::map<std::string, ScriptVerb> verbs = {
        {"wait", ScriptVerb::Wait},       {"tap", ScriptVerb::Tap},
        {"press", ScriptVerb::Press},     {"move", ScriptVerb::Move},
        {"release", ScriptVerb::Release}, {"key", ScriptVerb::Key},
        {"type", ScriptVerb::Type},       {"shot", ScriptVerb::Shot},
        {"section", ScriptVerb::Section}, {"texts", ScriptVerb::Texts},
        {"buttons", ScriptVerb::Buttons}, {"await", ScriptVerb::Await},
        {"goto", ScriptVerb::Goto},       {"mark", ScriptVerb::Mark},
        {"quit", ScriptVerb::Quit},
    };
    std::vector<std::string> parts = words(line);
    // parts[0] needs at least one word in the line. Script::parse sees to that by skipping blank
    // lines before it calls here.
    auto verb = verbs.find(parts[0]);
    if (verb == verbs.end()) {
        return "unknown command \"" + parts[0] + "\"";
    }
    command.verb = verb->second;
    switch (command.verb) {
        case ScriptVerb::Wait:
            if (parts.size() != 2 || !parseMillis(parts[1], command.ms)) {
                return "wait takes a number of milliseconds";
            }
            return "";
        case ScriptVerb::Tap:
        case ScriptVerb::Press:
        case ScriptVerb::Release:
            // A lone "@" has no name after it, so it falls through to the coordinates and gets
            // their message. A name is one word; "tap @a b" has three parts and is read as
            // coordinates too.
            if (parts.size() == 2 && parts[1].size() > 1 && parts[1].starts_with('@')) {
                command.byName = true;
                command.text = parts[1].substr(1);
                return "";
            }
            [[fallthrough]];
        case ScriptVerb::Move:
            // The count is checked first because parts[1] and parts[2] exist only when there are
            // three words.
            if (parts.size() != 3 || !parseCoordinate(parts[1], command.x) ||
                !parseCoordinate(parts[2], command.y)) {
                return parts[0] + (command.verb == ScriptVerb::Move
                                       ? " takes X Y in stage pixels"
                                       : " takes X Y in stage pixels or @NAME");
            }
            return "";
        case ScriptVerb::Key: {
            // A wrong number of words is treated like an unknown key name, so both end in the same
            // message.
            auto key = parts.size() == 2 ? keyNames().find(parts[1]) : keyNames().end();
            if (key == keyNames().end()) {
                return "key takes back, enter or backspace";
            }
            command.keyCode = key->second;
            return "";
        }
        case ScriptVerb::Type:
            // Taken from the raw line, not from parts, so blanks inside the text survive.
            command.text = restAfterVerb(line, parts[0]);
            return command.text.empty() ? "type takes the text to type" : "";
        case ScriptVerb::Shot:
            command.text = parts.size() == 2 ? parts[1] : "";
            // The length check refuses a bare ".png", which has four characters; "a.png" is the
            // shortest kind of name that passes.
            if (command.text.size() <= 4 || !command.text.ends_with(".png")) {
                return "shot takes one FILE.png";
            }
            return "";
        case ScriptVerb::Await:
            if (parts.size() != 3 || !parseMillis(parts[2], command.ms)) {
                return "await takes a section path or @NAME and a number of milliseconds";
            }
            // Unlike tap, a lone "@" is not an error here: byName stays false and "@" is kept as a
            // section path.
            command.byName = parts[1].size() > 1 && parts[1].starts_with('@');
            command.text = command.byName ? parts[1].substr(1) : parts[1];
            return "";
        case ScriptVerb::Goto:
            if (parts.size() != 2) {
                return "goto takes a section path";
            }
            command.text = parts[1];
            return "";
        case ScriptVerb::Mark:
            if (parts.size() != 2) {
                return "mark takes a name, or - for none";
            }
            command.text = parts[1];
            return "";
        case ScriptVerb::Section:
        case ScriptVerb::Texts:
        case ScriptVerb::Buttons:
        case ScriptVerb::Quit:
            return parts.size() == 1 ? "" : parts[0] + " takes nothing";
    }
    return "";
}

}  // namespace

std::optional<Script> Script::parse(const std::string& source, std::string& error) {
    Script script;
    std::istringstream in(source);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Skipped lines count too, so the number in a message matches the line in the file.
        ++number;
        // Lines ending in "\r\n" keep the "\r" after getline. The word split would drop it as a
        // blank, but the text of type is cut from the raw line and would end with it.
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        std::vector<std::string> parts = words(line);
        // Only a first word starting with "#" makes a comment, with or without blanks before it.
        // "type #1" is still a command.
        if (parts.empty() || parts[0].starts_with('#')) {
            continue;
        }
        ScriptCommand command;
        command.line = number;
        std::string problem = parseLine(line, command);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

std::optional<Script> Script::load(const std::string& path, std::string& error) {
    std::error_code ignored;
    std::ifstream in(path, std::ios::binary);
    // Opening a directory can succeed on some platforms, so the kind of file is checked as well as
    // the stream. The error_code overload reports a missing path as false and does not throw.
    if (!std::filesystem::is_regular_file(path, ignored) || !in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    auto script = parse(text, problem);
    if (!script) {
        error = path + ": " + problem;
    }
    return script;
}

// Written by hand, apart from the verbs table in parseLine: a new or changed command has to be
// entered in both.
const char* Script::help() {
    return "Script commands, one a line: wait MS | tap X Y | press X Y | move X Y | release X Y |\n"
           "  tap|press|release @NAME | key back|enter|backspace | type TEXT | shot FILE.png |\n"
           "  section | texts | buttons | await SECTION MS | await @NAME MS | goto SECTION |\n"
           "  mark NAME|- | quit\n"
           "mark names the frames that follow in the frame log (- for none).\n";
}
