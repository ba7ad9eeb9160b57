#pragma once
// The framework's static facade: display level names, stage sizes in pixels, device and design
// units, the settings, the back stack, navigation, the display registry and the input switch.

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/SectionDirection.h"
#include "framework/SectionManager.h"
#include "runtime/display/Stage.h"

class DocumentRoot;
class TivelCore;
namespace rt {
class BulkLoader;
}

class CORE {
  public:
    /// Refused: CORE has no instances.
    CORE();

    static inline const std::string LEVEL_1 = "LEVEL_1";
    static inline const std::string LEVEL_2 = "LEVEL_2";
    static inline const std::string LEVEL_3 = "LEVEL_3";
    static inline const std::string LEVEL_4 = "LEVEL_4";
    static inline const std::string LOADER_GLOBAL = "com.tivel.core.CORE.LOADER_GLOBAL";

    /// The back stack of section paths; the last element is the top.
    static inline std::vector<std::string> backSection;

    /// Keeps the root's stage, starts reading the settings (then `handler` runs once settings
    /// and style sheet are in) and makes the global file group.
    static void init(DocumentRoot& root, std::function<void()> handler);

    static rt::Stage& stage();
    static bool hasStage();
    /// The screen in design units (pixels / f / ratio) and device units (pixels / ratio).
    static double stageWidthDef();
    static double stageHeightDef();
    static double stageWidthDevice();
    static double stageHeightDevice();

    static TivelCore& settings();
    /// The global file group made by init().
    static rt::BulkLoader& globalLoader();

    static bool interactive();
    static void setInteractive(bool on);

    template <class T>
    static void declareSection(const std::string& level, const std::string& path,
                               std::function<void(Section&)> initObj = {},
                               bool keepInMemory = true) {
        SectionManager::declareSection<T>(level, path, std::move(initObj), keepInMemory);
    }
    static void gotoSection(const std::string& path,
                            const std::string& direction = SectionDirection::NORMAL);
    template <class T>
    static void gotoSection(const std::string& direction = SectionDirection::NORMAL) {
        SectionManager::setDirection(direction);
        SectionManager::gotoo(typeid(T));
    }
    static Section* getSection(const std::string& path);
    template <class T>
    static T* getSection() {
        return static_cast<T*>(SectionManager::getSection(typeid(T)));
    }
    static std::string getCurrentSectionPath();

    /// Registers the object under `id` (when given) and puts it on top of `level`.
    static rt::DisplayObject* addObjectToLevel(rt::Ref<rt::DisplayObject> object,
                                               const std::string& level,
                                               const std::string& id = "");
    static rt::DisplayObject* getObject(const std::string& id);

    /// Forgets the stage, the back stack, the levels, the navigator, the settings and the
    /// global group, then uses `stage` when given (tests).
    static void resetForTests(rt::Ref<rt::Stage> stage = nullptr);
};
