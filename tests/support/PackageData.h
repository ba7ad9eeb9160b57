#pragma once
// What the start-up data step gives screens, for tests that build a screen without start-up:
// the packaged fonts under the style sheet's names and the texts table.

#include <pugixml.hpp>

#include "init/DataInitializer.h"
#include "model/MainModel.h"
#include "runtime/core/Package.h"

namespace test_support {

inline void loadAppFonts() {
    DataInitializer::loadFonts();
}

inline void loadAppTexts() {
    pugi::xml_document texts;
    texts.load_file(rt::Package::path("storage/xml/texts.xml").c_str());
    MainModel::instance().texts = DataInitializer::entries(texts.document_element(), "text");
}

}  // namespace test_support
