#pragma once
// Reads packaged files as XML: the file is read on a later clock tick, parsed, and the
// document handed to the request's parser. Several requests may be open at once.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

class XMLLoader {
  public:
    using Parser = std::function<void(const pugi::xml_document&)>;
    /// The path and why it failed ("cannot be read", or the parse error).
    using Failure = std::function<void(const std::string& path, const std::string& why)>;

    /// Refused once the loader exists: use instance().
    XMLLoader();

    static XMLLoader& instance();

    /// Reads `path` relative to the package and calls `parser` with the document, or
    /// `failure` (by default: start-up stops) when it cannot be read or parsed.
    void load(const std::string& path, Parser parser, Failure failure = {});

    /// Parses `text`; on failure gives nothing and sets `error`.
    static std::unique_ptr<pugi::xml_document> parse(const std::string& text, std::string& error);
};
