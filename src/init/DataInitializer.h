#pragma once
// The data step: reads the sound, the achievements and the texts through the global file
// group, makes the four font faces available, decodes the sprite sheet, and hands the entries
// to the application model.

#include <string>
#include <vector>

#include "framework/Initializer.h"
#include "model/vo/ResourceVO.h"
#include "runtime/core/Registration.h"

namespace pugi {
class xml_node;
}
namespace rt {
class Event;
}

class DataInitializer : public Initializer {
  public:
    static inline const std::string SOUND_ID = "toque";
    static inline const std::string ACHIEVEMENTS_ID = "achievments";
    static inline const std::string TEXTS_ID = "texts";

    /// The entries of a texts or achievements document: every `element` child of its root,
    /// in document order.
    static std::vector<ResourceVO> entries(const pugi::xml_node& root, const char* element);
    /// Makes the packaged font faces available under the style sheet's family names (once);
    /// false when no face can be read.
    static bool loadFonts();

  protected:
    void start() override;

  private:
    void onGroupComplete(rt::Event& event);
    void onGroupFailed(rt::Event& event);

    rt::Registration groupComplete_;
    rt::Registration groupFailed_;
    bool failed_ = false;
};
