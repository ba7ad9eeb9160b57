/*
 * Turns packaged files into XML documents for callers that wait on a callback. load only queues
 * the work on the main clock; when it runs, it reads the text, passes it to parse and then calls
 * either the parser or the failure function, not both. parse is static and works at once, so text
 * obtained elsewhere can go through the same checks.
 */
#include "framework/XMLLoader.h"

#include <stdexcept>

#include "framework/StartupFailure.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Package.h"

namespace {
bool& constructing() {
    static bool allowed = false;
    return allowed;
}
}  // namespace

XMLLoader::XMLLoader() {
    if (!constructing()) {
        throw std::logic_error("XMLLoader can only be accessed through XMLLoader.instance");
    }
}

XMLLoader& XMLLoader::instance() {
    // Created once and never deleted, so the reference stays valid while other static objects are
    // destroyed at exit.
    static XMLLoader* loader = [] {
        constructing() = true;
        auto* made = new XMLLoader();
        constructing() = false;
        return made;
    }();
    return *loader;
}

void XMLLoader::load(const std::string& path, Parser parser, Failure failure) {
    if (!failure) {
        failure = StartupFailure::stop;
    }
    // Files are read on a later tick, like every load of the runtime.
    rt::Clock::main().callLater(0,
                                [path, parser = std::move(parser), failure = std::move(failure)] {
                                    std::optional<std::string> text = rt::Package::readText(path);
                                    if (!text) {
                                        failure(path, "the file cannot be read");
                                        return;
                                    }
                                    std::string error;
                                    auto document = parse(*text, error);
                                    if (!document) {
                                        failure(path, error);
                                        return;
                                    }
                                    // The document is destroyed when this callback ends, so a
                                    // parser must copy whatever it wants to keep.
                                    parser(*document);
                                });
}

std::unique_ptr<pugi::xml_document> XMLLoader::parse(const std::string& text, std::string& error) {
    auto document = std::make_unique<pugi::xml_document>();
    // load_buffer works on its own copy, so the document does not depend on the text afterwards.
    // Empty text counts as a failure.
    pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
    if (!result) {
        error = std::string("not valid XML (") + result.description() + " at offset " +
                std::to_string(result.offset) + ")";
        return nullptr;
    }
    if (!document->document_element()) {
        error = "not valid XML (no root element)";
        return nullptr;
    }
    return document;
}
