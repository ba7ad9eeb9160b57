/*
 * Reads a named group of files from a clock call and reports the outcome as one event. The
 * constructor enters the group in a shared name table and the destructor takes it out. Files must
 * be added before the start, which closes the list; listeners can still be attached until the
 * clock runs the read.
 */
#include "runtime/core/BulkLoader.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/Package.h"

namespace rt {

namespace {
std::map<std::string, BulkLoader*>& groups() {
    // Never destroyed: groups held by other statics unregister during exit.
    static auto* named = new std::map<std::string, BulkLoader*>();
    return *named;
}
}  // namespace

BulkLoader::BulkLoader(std::string name, Clock& clock) : name_(std::move(name)), clock_(clock) {
    // emplace leaves an existing entry alone, and a throwing constructor runs no destructor, so
    // the first group stays registered.
    if (!groups().emplace(name_, this).second) {
        throw std::logic_error("A file group named " + name_ + " already exists");
    }
}

BulkLoader::~BulkLoader() {
    groups().erase(name_);
}

BulkLoader* BulkLoader::getLoader(const std::string& name) {
    auto it = groups().find(name);
    return it == groups().end() ? nullptr : it->second;
}

void BulkLoader::add(const std::string& relativePath, const std::string& id, std::size_t maxBytes) {
    if (started_ || hasItem(id)) {
        return;
    }
    items_.push_back({id, relativePath, maxBytes, std::nullopt});
}

void BulkLoader::start() {
    if (started_) {
        return;
    }
    started_ = true;
    // The call holds only a weak reference, so a waiting read does not keep the group alive.
    WeakRef<BulkLoader> self(this);
    pending_ = clock_.callLater(0, [self] {
        if (auto loader = self.lock()) {
            loader->readAll();
        }
    });
}

void BulkLoader::readAll() {
    // A listener may release the last outside reference during dispatch; this one keeps the
    // members valid until the end.
    Ref<BulkLoader> keep(this);
    for (auto& item : items_) {
        item.content = Package::readText(item.path, item.maxBytes);
        if (!item.content) {
            errorPath_ = item.path;
            errorMessage_ = "the file cannot be read";
            Event event(ERROR);
            dispatchEvent(event);
            // Stops at the first failure: earlier items keep their text and finished_ stays false.
            return;
        }
    }
    // Set before the dispatch so that listeners already see isFinished() as true.
    finished_ = true;
    Event event(Event::COMPLETE);
    dispatchEvent(event);
}

bool BulkLoader::hasItem(const std::string& id) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id; });
}

std::optional<std::string> BulkLoader::getText(const std::string& id) const {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id; });
    return it == items_.end() ? std::nullopt : it->content;
}

bool BulkLoader::remove(const std::string& id) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id; });
    if (it == items_.end()) {
        return false;
    }
    items_.erase(it);
    return true;
}

}  // namespace rt
