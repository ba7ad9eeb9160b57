#include "touchlist/RankListItemRender.h"

#include <fmt/format.h>

#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "model/vo/RankedUserModel.h"

namespace {

// Design units. Position, name and score share one size and one top, so one baseline.
constexpr int TEXT_Y = 8;
// The green score reads only on a dark ground: it is centred on a dark pill.
constexpr int SCORE_X = 230;
constexpr int SCORE_WIDTH = 60;
constexpr int PILL_Y = 7;
constexpr int PILL_HEIGHT = 22;

/// Plain decimal; whole numbers without a decimal point.
std::string number(double value) {
    return fmt::format("{}", value);
}

// The disc's centre and radius.
constexpr int DISC_X = 55;
constexpr int DISC_Y = 19;
constexpr int DISC_RADIUS = 12;

/// The top of a badge's field that centres its line on the disc.
double badgeTop(const rt::TextField& field) {
    return DISC_Y * Device::f - field.height() / 2;
}

}  // namespace

int RankListItemRender::_height() {
    return 36 * Device::f;
}

int RankListItemRender::_width() {
    return 300 * Device::f;
}

RankListItemRender::RankListItemRender() {
    _itemHeight = _height();
    _itemWidth = _width();
}

void RankListItemRender::createChildren() {
    auto record = user();
    if (txtPos_ || !record) {
        return;
    }
    double f = Device::f;
    disc_ = rt::make<rt::Shape>();
    disc_->graphics().beginFill(Colors::darkBlue);
    disc_->graphics().drawCircle(DISC_X * f, DISC_Y * f, DISC_RADIUS * f);
    disc_->graphics().endFill();
    addChild(disc_);
    txtPos_ = TextFieldMobile::setText(this, "scores-pos", "", 40, 24, 4, TEXT_Y);
    txtInfo_ = TextFieldMobile::setText(this, "scores-answers", "", 40, 24, 34, 11);
    txtLevel_ = TextFieldMobile::setText(this, "scores-level", "", 40, 24, 34, 11);
    txtName_ = TextFieldMobile::setText(this, "scores-name", "", 135, 24, 74, TEXT_Y);
    txtPoints_ =
        TextFieldMobile::setText(this, "scores-score", "", SCORE_WIDTH, 24, SCORE_X, TEXT_Y);
    // A list holds records of one kind, so the first record decides for the row's life.
    txtInfo_->setVisible(record->listInRound);
    txtLevel_->setVisible(!record->listInRound);
}

void RankListItemRender::draw() {
    TouchListItemRendererUser::draw();
    auto record = user();
    if (!txtPos_ || !record) {
        return;
    }
    double f = Device::f;
    bool noAnswers = record->correct_answers + record->answers == 0;
    bool own = record->me;
    show(*txtPos_, number(record->pos), own ? Colors::white : Colors::darkBlue);
    show(*txtLevel_, number(record->level));
    show(*txtInfo_,
         noAnswers ? "--" : number(record->correct_answers) + "/" + number(record->answers));
    // White on the own row's green reads poorly: the name stands out there in bold at least.
    show(*txtName_, record->name, own ? Colors::white : Colors::darkBlue, own);
    show(*txtPoints_, record->pscore(), own ? Colors::white : Colors::green);
    txtInfo_->setPosition((record->listInRound ? 35 : 34) * f, badgeTop(*txtInfo_));
    txtLevel_->setY(badgeTop(*txtLevel_));
    fillColor(Colors::black, 0);  // so a press anywhere on the row reaches it
    if (own) {
        fillColor(Colors::green, 1);
    }
    graphics().beginFill(Colors::figureBack);
    graphics().drawRoundRect(SCORE_X * f, PILL_Y * f, SCORE_WIDTH * f, PILL_HEIGHT * f,
                             PILL_HEIGHT * f, PILL_HEIGHT * f);
    graphics().endFill();
    double opacity = noAnswers && record->listInRound ? 0.6 : 1;
    txtName_->setAlpha(opacity);
    txtPoints_->setAlpha(opacity);
    drawLine(Colors::black, 0.25, _itemHeight);
}

void RankListItemRender::show(rt::TextField& field, const std::string& text) {
    field.setText(text);
    // The text's height as the field shows it, gutters included, so descenders are not cut.
    field.setHeight(field.textHeight() + 2 * rt::TextField::GUTTER);
}

void RankListItemRender::show(rt::TextField& field, const std::string& text, std::uint32_t color,
                              bool bold) {
    // The text takes its colour as it is set, so that it is laid out once, not again for the
    // colour; the field's default format stays as it was.
    rt::TextFormat plain = field.defaultTextFormat();
    rt::TextFormat colored;
    colored.color = color;
    colored.bold = bold;
    field.setDefaultTextFormat(plain.merged(colored));
    show(field, text);
    field.setDefaultTextFormat(plain);
}

void RankListItemRender::selectItem() {
    auto record = user();
    if (!record || !record->me) {
        return;
    }
    fillColor(Colors::blue, 0.8);
    ZulmoEvent selected(ZulmoEvent::ITEM_SELECTED, record);
    CentralEventSystem::singleton().dispatchEvent(selected);
}
