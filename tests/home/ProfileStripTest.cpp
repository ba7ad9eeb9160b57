// The profile strip: how each value of the user model reads, and when the strip follows it.

#include "home/HomeFixture.h"

namespace home_test {
namespace {

class ProfileStripTest : public HomeFixture {
  protected:
    const ProfileLabels& strip() { return *home().profileLabels(); }
    // Leaves home and returns, so that a model changed before the call is read by a new arrival.
    void arriveAgain() {
        go("profile", SectionDirection::LEFT);
        go("home", SectionDirection::RIGHT);
    }
};

TEST_F(ProfileStripTest, RankingsFromAMillionOnShowADash) {
    struct Case {
        int ranking;
        const char* shown;
    };
    // Thousands are cut rather than rounded: 999999 gives 999k, not 1000k. 9999 is still written
    // in full, and 1000000 is the first value here to give a dash.
    for (const Case& c : {Case{1, "1"}, Case{9999, "9999"}, Case{12345, "12.3k"},
                          Case{999999, "999k"}, Case{1000000, "-"}, Case{2500000, "-"}}) {
        EXPECT_EQ(ProfileLabels::rankingText(c.ranking), c.shown) << c.ranking;
    }
}

TEST_F(ProfileStripTest, NamesShowInCapitalsWithTheFirstBlankAsALineBreak) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // Only the first blank turns into the line break, so the second of the two blanks in the third
    // name stays at the head of its new line. Accented letters are raised too.
    for (const Case& c : {Case{"ana maria sousa", "ANA\nMARIA SOUSA"}, Case{"Zé", "ZÉ"},
                          Case{"João  Pé", "JOÃO\n PÉ"}, Case{"", ""}}) {
        EXPECT_EQ(ProfileLabels::nameText(c.name), c.shown) << c.name;
    }
}

TEST_F(ProfileStripTest, EachArrivalShowsTheModelsValues) {
    user().name = "ana maria sousa";
    user().jokers = 3;
    user().level = 12;
    user().ranking = 999999;
    user().score = 123456;
    arriveHome();
    EXPECT_EQ(strip().nameField().text(), "ANA\nMARIA SOUSA");
    EXPECT_EQ(strip().nameField().numLines(), 2);
    EXPECT_EQ(strip().jokersField().text(), "3");
    EXPECT_EQ(strip().levelField().text(), "12");
    EXPECT_EQ(strip().rankingField().text(), "999k");
    EXPECT_EQ(strip().pointsField().text(), "123k");

    // The model changes while another screen is shown, so the checks read what the return drew. At
    // a million the two fields part ways: the ranking becomes a dash, the points go on as 2.5M.
    go("profile", SectionDirection::LEFT);
    user().ranking = 1000000;
    user().score = 2500000;
    go("home", SectionDirection::RIGHT);
    EXPECT_EQ(strip().rankingField().text(), "-");
    EXPECT_EQ(strip().pointsField().text(), "2.5M");
}

TEST_F(ProfileStripTest, ALongNameShrinksToItsColumnAndAShortOneKeepsItsSize) {
    user().name = "Guest5287412";
    arriveHome();
    const rt::TextField& name = strip().nameField();
    // A format without a size counts as 0 and fails the lower bound below, instead of passing as a
    // small size.
    const double size = name.getTextFormat().size.value_or(0);
    EXPECT_LT(size, 12);
    EXPECT_GE(size, 9);
    // The width laid out ends with the last digit's advance, which is wider than its ink.
    EXPECT_LE(name.textWidth(), name.width() - 2 * rt::TextField::GUTTER + 1) << size;

    // The field is still shrunk from the long name, so the size has to be set back to 12, not
    // merely left alone.
    user().name = "Ana Sousa";
    ZulmoEvent updated(ZulmoEvent::PROFILE_UPDATED);
    CentralEventSystem::singleton().dispatchEvent(updated);
    EXPECT_EQ(name.getTextFormat().size, 12);
}

TEST_F(ProfileStripTest, AProfileUpdateRedrawsTheStripAtOnce) {
    arriveHome();
    user().score = 9000;
    user().jokers = 0;
    ZulmoEvent updated(ZulmoEvent::PROFILE_UPDATED);
    // No section change follows, so the event alone has to bring the new values in.
    CentralEventSystem::singleton().dispatchEvent(updated);
    EXPECT_EQ(strip().pointsField().text(), "9000");
    EXPECT_EQ(strip().jokersField().text(), "0");
}

TEST_F(ProfileStripTest, TheStripShowsTheModelsCurrentSmallPicture) {
    arriveHome();
    EXPECT_EQ(strip().shownPicture(), nullptr);

    userController().loadDefaultUserPicture();
    // Holding a reference keeps this picture alive after the model moves on to the next one, so
    // its parent can still be read at the end.
    rt::Ref<rt::PictureView> first = user().picSmall;
    arriveAgain();
    EXPECT_EQ(strip().shownPicture(), first.get());
    EXPECT_EQ(first->parent(), &strip());
    // 15 units from the left of the screen, 2 below the strip's top at 256.
    EXPECT_EQ(first->localToGlobal({0, 0}), (rt::Point{15, 258}));

    userController().loadDefaultUserPicture();
    arriveAgain();
    EXPECT_EQ(strip().shownPicture(), user().picSmall.get());
    EXPECT_EQ(first->parent(), nullptr);
}

}  // namespace
}  // namespace home_test
