/*
 * Lays out five text fields in a row and fills them from the player's record. The constructor
 * leaves them empty; a PROFILE_UPDATED event or a direct call to profileUpdated writes the texts,
 * which are built apart from the fields in texts.
 */
#include "view/sections/profile/DataBarValores.h"

#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "model/Utils.h"
#include "view/sections/profile/DataBarLayout.h"

DataBarValores::DataBarValores(const PointM& p) {
    // Turns the row into design units: p.y 120 with f 1.2 gives 100, so the values start at 124.
    // With columns 56 wide the fourth field begins 168 right of valuesLeft.
    const double row = p.y / Device::f;
    const int c = DataBarLayout::columnWidth();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const PointM area =
            PointM(DataBarLayout::valuesLeft() + c * static_cast<double>(i), row + VALUE_Y)
                .setR(c, VALUE_HEIGHT);
        fields_[i] = TextFieldMobile::setTextRect(this, "profileBarValue", "", area);
    }
    profileUpdated_ = CentralEventSystem::singleton().listen(ZulmoEvent::PROFILE_UPDATED, this,
                                                             &DataBarValores::profileUpdated);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DataBarValores::onRemovedFromStage);
}

void DataBarValores::profileUpdated(rt::Event&) {
    profileUpdated();
}

void DataBarValores::profileUpdated() {
    const std::array<std::string, 5> shown = texts(*MainModel::instance().userModel);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->setText(shown[i]);
    }
}

// The order has to match the captions, since profileUpdated pairs texts and fields by index.
std::array<std::string, 5> DataBarValores::texts(const UserModel& user) {
    return {Utils::simplifyNumber(user.currentMonthScore),
            Utils::simplifyNumber(user.bestMonthScore), Utils::simplifyNumber(user.score),
            rankingText(user.ranking), rankingText(user.bestRanking)};
}

// 999999 is still shortened as a number and 1000000 reads "-"; zero and negative rankings go to
// simplifyNumber as well.
std::string DataBarValores::rankingText(int ranking) {
    return ranking < NO_RANKING ? Utils::simplifyNumber(ranking) : "-";
}

// Coming back to the stage does not listen again, but a direct profileUpdated call still works.
void DataBarValores::onRemovedFromStage(rt::Event&) {
    profileUpdated_.reset();
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &DataBarValores::onRemovedFromStage);
    following_ = false;
}
