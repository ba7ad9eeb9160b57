/*
 * Checks how the settings table is built from an XML document and launch parameters, and how its
 * values are read back. Tests pass XML text to a helper that applies it to the shared settings
 * object and returns that object. Values are strings unless their text is exactly true or false,
 * and a property in the document wins over a launch parameter of the same name.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "TestSupport.h"
#include "framework/CORE.h"
#include "framework/TivelCore.h"
#include "runtime/core/EventDispatcher.h"

namespace {

class SettingsTest : public FrameworkTest {
  protected:
    TivelCore& apply(const char* xml, const LaunchParameters& parameters = {}) {
        pugi::xml_document document;
        // A document that does not parse is a mistake in the test itself, so it is reported here
        // and not as a puzzling missing value later.
        EXPECT_TRUE(document.load_string(xml));
        TivelCore& settings = TivelCore::properties();
        settings.applySettings(document, parameters);
        return settings;
    }
};

TEST_F(SettingsTest, OnlyTheExactTextsTrueAndFalseBecomeBooleans) {
    TivelCore& settings = apply(R"(<settings>
        <property id="yes" value="true"/> <property id="no" value="false"/>
        <property id="capital" value="True"/> <property id="upper" value="FALSE"/>
        <property id="one" value="1"/> <property id="spaced" value=" true"/>
        <property id="number" value="8080"/> </settings>)");
    EXPECT_EQ(settings.get("yes"), SettingValue(true));
    EXPECT_EQ(settings.get("no"), SettingValue(false));
    // Near misses stay strings: other capitals, a leading space and digits are not converted.
    for (const char* key : {"capital", "upper", "one", "spaced", "number"}) {
        auto value = settings.get(key);
        ASSERT_TRUE(value) << key;
        EXPECT_TRUE(std::holds_alternative<std::string>(*value)) << key;
    }
    EXPECT_EQ(settings.getString("number"), "8080");
    // A value stored as a boolean can still be read as text and gives its original spelling.
    EXPECT_EQ(settings.getString("yes"), "true");
}

TEST_F(SettingsTest, LaterPropertyWinsAndPropertiesBeatLaunchParameters) {
    TivelCore& settings = apply(R"(<settings>
        <property id="API_URL" value="http://127.0.0.1:1/first"/>
        <property id="API_URL" value="http://127.0.0.1:2/second"/>
        <property id="RED5_URL" value="rtmp://127.0.0.1/file"/></settings>)",
                                {{"RED5_URL", "rtmp://launch"}, {"ONLY_LAUNCH", "kept"}});
    // The document is applied in order, so the second API_URL replaces the first. ONLY_LAUNCH has
    // no property to replace it and keeps its launch value.
    EXPECT_EQ(settings.getString("API_URL"), "http://127.0.0.1:2/second");
    EXPECT_EQ(settings.getString("RED5_URL"), "rtmp://127.0.0.1/file");
    EXPECT_EQ(settings.getString("ONLY_LAUNCH"), "kept");
}

TEST_F(SettingsTest, NestedPropertiesAreReadAndAbsentKeysHaveNoValue) {
    TivelCore& settings = apply(R"(<settings><group><deeper>
        <property id="nested" value="found"/></deeper></group></settings>)");
    // Properties are found at any depth, here two elements below the root.
    EXPECT_EQ(settings.getString("nested"), "found");
    // A missing key gives an empty result from both getters and does not throw, so callers have to
    // check before using the value.
    EXPECT_FALSE(settings.get("absent"));
    EXPECT_FALSE(settings.getString("absent"));
}

TEST_F(SettingsTest, TheTableDoesNotExistBeforeTheFileIsApplied) {
    TivelCore& settings = TivelCore::properties();
    EXPECT_FALSE(settings.loaded());
    // Asking before the table exists is allowed and looks the same as a missing key; loaded() is
    // what tells the two apart.
    EXPECT_FALSE(settings.get("API_URL"));
    // A document without properties still creates the table.
    apply("<settings/>");
    EXPECT_TRUE(settings.loaded());
}

TEST_F(SettingsTest, ApplyingAnnouncesComplete) {
    int completes = 0;
    // The listener has to be added before apply, because the event is sent while the settings are
    // being applied; the count is checked straight afterwards with no frame run.
    TivelCore::properties().dispatcher().addListener(rt::Event::COMPLETE,
                                                     [&](rt::Event&) { ++completes; });
    apply("<settings/>");
    EXPECT_EQ(completes, 1);
}

TEST_F(SettingsTest, CoreSettingsReadsTheSameTable) {
    apply(R"(<settings><property id="k" value="v"/></settings>)");
    EXPECT_EQ(CORE::settings().getString("k"), "v");
}

TEST_F(SettingsTest, ASecondSettingsObjectIsRefused) {
    // The shared object must exist before a direct construction can be refused as a second one.
    TivelCore::properties();
    try {
        TivelCore second;
        FAIL() << "constructed a second settings object";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Settings can only be accessed through Settings.properties");
    }
}

}  // namespace
