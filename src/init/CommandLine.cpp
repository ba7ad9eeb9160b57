/*
 * Reads the arguments from left to right into one CommandLine and stops at the first that cannot
 * be used; the reason goes into its error field, nothing is thrown or printed. Names of host
 * options are matched first, and what is left with an inline value becomes a launch parameter. The
 * number helpers accept a text only when all of it was consumed and the number is in range.
 * Combinations are checked after the last argument, so the order of the options does not matter to
 * them.
 */
#include "init/CommandLine.h"

#include <charconv>

namespace {

// Splits at the first 'x' and writes the outputs only when both halves are positive, so a refused
// size leaves width and height as they were. "360x640" splits at index 3 into 360 and 640;
// "360x640x2" fails because the second number ends before the text does, "x640" because its first
// half is empty.
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int w = 0, h = 0;
    auto first = std::from_chars(text.data(), text.data() + x, w);
    auto second = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (first.ec != std::errc() || first.ptr != text.data() + x || second.ec != std::errc() ||
        second.ptr != text.data() + text.size() || w <= 0 || h <= 0) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// The number is stored before its range is tested: "200" leaves 200 in scale and returns false, so
// scale counts only after true. "1.5" fails because reading stops at the dot.
bool parseScale(const std::string& text, int& scale) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), scale);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && scale >= 1 &&
           scale <= CommandLine::MAX_TIME_SCALE;
}

// Zero is accepted. "-5" reads as a number and is refused by the sign test, "5s" by the test for
// the end of the text.
bool parseMillis(const std::string& text, long& ms) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), ms);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && ms >= 0;
}

/// Options that cannot be used together.
std::string conflicts(const CommandLine& line) {
    if (line.fastClock && !line.headless) {
        return "--fast-clock needs --headless";
    }
    // Tested before --composite, which --frame-log switches on by itself: the other way round, the
    // message would name an option that the user never typed.
    if (!line.frameLogPath.empty() && !line.headless) {
        return "--frame-log needs --headless";
    }
    if (line.composite && !line.headless) {
        return "--composite needs --headless";
    }
    // Compares with 1, so an explicit "--time-scale 1" still goes with --fast-clock.
    if (line.fastClock && line.timeScale > 1) {
        return "--fast-clock and --time-scale do not go together";
    }
    // Asks whether a time was given, not how long it is: "--run-ms 0" conflicts with a script too.
    if (line.runMs && !line.scriptPath.empty()) {
        return "--run-ms and --script do not go together";
    }
    return "";
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        // The size test refuses a bare "--", which names no option.
        if (!argument.starts_with("--") || argument.size() == 2) {
            line.error = "Unexpected argument " + argument;
            break;
        }
        // Only the first '=' separates, so a value may hold more of them. In "--size=360x640" it
        // is at index 6, and the 4 characters from index 2 give the name "size".
        auto equals = argument.find('=');
        std::string name =
            argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        bool inlineValue = equals != std::string::npos;
        std::string value = inlineValue ? argument.substr(equals + 1) : "";
        // The host's options take their value inline or as the next argument.
        auto hostValue = [&]() -> bool {
            if (inlineValue) {
                return true;
            }
            if (i + 1 >= arguments.size()) {
                line.error = "--" + name + " needs a value";
                return false;
            }
            // Moving i on makes the loop skip the value. The next argument is taken whatever it
            // looks like, even when it starts with "--".
            value = arguments[++i];
            return true;
        };
        // The switches match only without a value: "--trace=1" passes them all and ends as the
        // launch parameter "trace" with the value "1".
        if (name == "headless" && !inlineValue) {
            line.headless = true;
        } else if (name == "fast-clock" && !inlineValue) {
            line.fastClock = true;
        } else if (name == "composite" && !inlineValue) {
            line.composite = true;
        } else if (name == "assume-online" && !inlineValue) {
            line.assumeOnline = true;
        } else if (name == "trace" && !inlineValue) {
            line.trace = true;
        } else if (name == "help" && !inlineValue) {
            line.help = true;
        } else if (name == "script") {
            if (hostValue()) {
                line.scriptPath = value;
            }
        } else if (name == "frame-log") {
            if (hostValue()) {
                line.frameLogPath = value;
                line.composite = true;
            }
        } else if (name == "size") {
            // When the value is missing, hostValue() has already set the error, and && keeps the
            // size message from replacing it.
            if (hostValue() && !parseSize(value, line.width, line.height)) {
                line.error = "--size takes WIDTHxHEIGHT, such as 360x640";
            }
        } else if (name == "package") {
            if (hostValue()) {
                line.packageDir = value;
            }
        } else if (name == "run-ms") {
            long ms = 0;
            if (hostValue()) {
                if (parseMillis(value, ms)) {
                    line.runMs = ms;
                } else {
                    line.error = "--run-ms takes a number of milliseconds";
                }
            }
        } else if (name == "time-scale") {
            if (hostValue() && !parseScale(value, line.timeScale)) {
                line.error = "--time-scale takes a whole number from 1 to 100";
            }
        } else if (inlineValue && !name.empty()) {
            // An empty value, as in "--NAME=", is kept; an empty name, as in "--=x", is an error.
            line.parameters[name] = value;
        } else {
            line.error = "Unexpected argument " + argument;
        }
    }
    if (line.error.empty()) {
        line.error = conflicts(line);
    }
    return line;
}

const char* CommandLine::usage() {
    return "Usage: zulmo-quiz [--headless [--run-ms N | --fast-clock] [--composite]\n"
           "                  [--frame-log FILE]] [--size WxH] [--package DIR] [--script FILE]\n"
           "                  [--assume-online] [--time-scale N] [--trace] [--NAME=value ...]\n"
           "       zulmo-quiz --help\n"
           "--composite draws every frame as the window does (a headless run draws only for\n"
           "screenshots otherwise).\n"
           "--frame-log FILE composites every frame and writes a line per frame that drew:\n"
           "MARK RENDER_US COPY_US DAMAGE_PX (the script's mark, the drawing's time, the time\n"
           "of a copy of the whole frame, the pixels drawn).\n"
           "--time-scale N runs the clock N times faster (with a development server started with\n"
           "the same --time-scale).\n"
           "--trace writes the game's console trace lines.\n"
           "The store folder is $ZQ_STORE_DIR when set.\n";
}
