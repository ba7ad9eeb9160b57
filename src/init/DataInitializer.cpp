/*
 * Queues the sound and two XML documents on the shared global loader, sets up the fonts, and does
 * the rest when the group reports completion. The handler parses both documents, counts the texts
 * and loads the sprite sheet before the first entry reaches the model, so a failure there leaves
 * the model's lists untouched. Failures go to StartupFailure and skip complete(), which is called
 * only at the end of the successful path.
 */
#include "init/DataInitializer.h"

#include <pugixml.hpp>

#include "controllers/FilesController.h"
#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/StartupFailure.h"
#include "framework/XMLLoader.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "runtime/core/BulkLoader.h"
#include "runtime/core/Package.h"
#include "runtime/raster/Fonts.h"

void DataInitializer::start() {
    rt::BulkLoader& group = CORE::globalLoader();
    group.add(FilesController::getMp3Path("toque.mp3"), SOUND_ID);
    group.add(FilesController::getXMLPath("achievments.xml"), ACHIEVEMENTS_ID);
    group.add(FilesController::getXMLPath("texts.xml"), TEXTS_ID);
    // Both handlers are attached before the group starts, so that no event can come before its
    // listener.
    groupComplete_ = group.listen(rt::Event::COMPLETE, this, &DataInitializer::onGroupComplete);
    groupFailed_ = group.listen(rt::BulkLoader::ERROR, this, &DataInitializer::onGroupFailed);
    group.start();
    if (!loadFonts()) {
        failed_ = true;
        StartupFailure::stop("fonts/", "no font face can be read");
    }
}

bool DataInitializer::loadFonts() {
    // Fonts that are already loaded are not read again, but the aliases below are set on every
    // call.
    if (!rt::Fonts::loaded() && rt::Fonts::load(rt::Package::path("fonts")) == 0) {
        return false;
    }
    const std::string& family = rt::Fonts::FAMILY;
    // The two flags follow the alias names, bold first and italic second: all four names lead to
    // the one packaged family.
    rt::Fonts::addAlias("Robot_Condensed", family, false, false);
    rt::Fonts::addAlias("Robot_Condensed_Italic", family, false, true);
    rt::Fonts::addAlias("Robot_Bold_Condensed", family, true, false);
    rt::Fonts::addAlias("Robot_Bold_Condensed_Italic", family, true, true);
    return true;
}

// Children with other names are skipped. A null root, as an empty document has, gives an empty
// list.
std::vector<ResourceVO> DataInitializer::entries(const pugi::xml_node& root, const char* element) {
    std::vector<ResourceVO> found;
    for (pugi::xml_node child : root.children(element)) {
        ResourceVO entry;
        entry.parseXML(child);
        found.push_back(entry);
    }
    return found;
}

void DataInitializer::onGroupComplete(rt::Event&) {
    // Set when the fonts failed. The group was already started by then, so its completion can
    // still arrive and must not carry the start-up on.
    if (failed_) {
        return;
    }
    rt::BulkLoader& group = CORE::globalLoader();
    std::string error;
    auto achievements = XMLLoader::parse(group.getText(ACHIEVEMENTS_ID).value_or(""), error);
    if (!achievements) {
        StartupFailure::stop(FilesController::getXMLPath("achievments.xml"), error);
        return;
    }
    auto texts = XMLLoader::parse(group.getText(TEXTS_ID).value_or(""), error);
    if (!texts) {
        StartupFailure::stop(FilesController::getXMLPath("texts.xml"), error);
        return;
    }
    std::vector<ResourceVO> textEntries = entries(texts->document_element(), "text");
    // Screens read texts by position: a short table would throw in whichever handler reads
    // past its end, and start-up would stall on a blank screen.
    if (textEntries.size() < MainModel::TEXT_COUNT) {
        StartupFailure::stop(FilesController::getXMLPath("texts.xml"),
                             std::to_string(textEntries.size()) + " text entries, " +
                                 std::to_string(MainModel::TEXT_COUNT) + " needed");
        return;
    }
    // A screen draws its art and press buttons from the sheet: without it the sign-in screen
    // would show invisible controls.
    std::string why;
    if (!R::loadSpriteSheet(why)) {
        StartupFailure::stop(R::sheetPath(Device::f), why);
        return;
    }
    // Entries are appended in document order, which keeps each text at the position the screens
    // read it by. Filling the lists a second time would add every entry again.
    MainModel& model = MainModel::instance();
    for (ResourceVO& entry : entries(achievements->document_element(), "achiev")) {
        model.achivments.push_back(std::move(entry));
    }
    for (ResourceVO& entry : textEntries) {
        model.texts.push_back(std::move(entry));
    }
    // Only the two XML texts are dropped, as their entries now live in the model; the sound stays
    // in the group under SOUND_ID.
    group.remove(ACHIEVEMENTS_ID);
    group.remove(TEXTS_ID);
    // The listeners go before complete(), so that later events of the shared group do not run this
    // step again.
    groupComplete_.reset();
    groupFailed_.reset();
    complete();
}

void DataInitializer::onGroupFailed(rt::Event&) {
    rt::BulkLoader& group = CORE::globalLoader();
    StartupFailure::stop(group.errorPath(), group.errorMessage());
}
