#pragma once
// A named group of packaged files: added by relative path and id, started once, read on a
// later clock tick, one "complete" when every file is in (or one "error" naming the first
// file that could not be read), files then given by id as text; items can be removed.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/EventDispatcher.h"
#include "runtime/core/Package.h"

namespace rt {

class BulkLoader : public EventDispatcher {
  public:
    static inline const std::string ERROR = "error";

    /// Throws std::logic_error when a group of that name exists.
    explicit BulkLoader(std::string name, Clock& clock = Clock::main());
    ~BulkLoader() override;

    /// The living group of that name, or null.
    static BulkLoader* getLoader(const std::string& name);

    const std::string& name() const { return name_; }

    /// Adds a file of at most `maxBytes`; ignored once started or when the id is taken.
    void add(const std::string& relativePath, const std::string& id,
             std::size_t maxBytes = Package::kMaxTextBytes);
    /// Starts reading; later calls do nothing.
    void start();
    bool isFinished() const { return finished_; }

    bool hasItem(const std::string& id) const;
    /// The file's contents (XML and other texts, or any bytes); nothing until read.
    std::optional<std::string> getText(const std::string& id) const;
    /// Drops an item and its contents; false when there is none.
    bool remove(const std::string& id);

    /// After "error": the path that failed and why.
    const std::string& errorPath() const { return errorPath_; }
    const std::string& errorMessage() const { return errorMessage_; }

  private:
    struct Item {
        std::string id;
        std::string path;
        std::size_t maxBytes;
        std::optional<std::string> content;
    };
    void readAll();

    std::string name_;
    Clock& clock_;
    std::vector<Item> items_;
    bool started_ = false;
    bool finished_ = false;
    std::string errorPath_;
    std::string errorMessage_;
    ScopedCall pending_;
};

}  // namespace rt
