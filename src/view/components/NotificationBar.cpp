#include "view/components/NotificationBar.h"

#include <algorithm>

#include "framework/CORE.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "view/components/Motion.h"

namespace {

struct StatusLook {
    std::uint32_t text;
    std::uint32_t background;
};

StatusLook lookOf(int status) {
    switch (status) {
        case NotificationBar::ERROR:
            return {Colors::white, Colors::notifyError};
        case NotificationBar::SUCCESS:
            return {Colors::white, Colors::notifySucess};
        default:
            return {Colors::notifyDefault, Colors::navGray};
    }
}

bool largeScreen() {
    return Device::res && Device::res->y > 1280 && Device::res->x > 720;
}

}  // namespace

NotificationBar::NotificationBar() : s_(largeScreen() ? 2 : 1) {
    // The field spans the bar as far as it shows on screen (the bar is scaled by s), less the
    // margins, so a centred message stays centred at every size.
    const double visibleWidth = CORE::stage().stageWidth() / s_ / Device::f;
    pos_ = PointM(MARGIN, MARGIN, visibleWidth - 2 * MARGIN, 24);
    messageTx_ = TextFieldMobile::setTextRect(this, "notification", "", pos_);
    styleSize_ = messageTx_->defaultTextFormat().size.value_or(rt::TextDefaults::SIZE);
    setScale(s_);
    setY(parkedY());
    addEventListener(rt::MouseEvent::CLICK, this, &NotificationBar::onTap);
}

void NotificationBar::notify(const std::string& message, int status, double seconds, double delay,
                             bool bottom) {
    Motion::kill(*this);
    bottom_ = bottom;
    setY(parkedY());
    const StatusLook look = lookOf(status);
    rt::TextFormat format = messageTx_->defaultTextFormat();
    format.color = look.text;
    format.size = styleSize_;
    messageTx_->setDefaultTextFormat(format);
    drawBackground(look.background);
    messageTx_->setText(message);
    fitMessage();
    Motion::y(*this, shownY(), SLIDE_IN_SECONDS, {.delay = delay});
    Motion::y(*this, outY(), SLIDE_OUT_SECONDS, {.delay = seconds + SLIDE_IN_SECONDS + delay});
}

double NotificationBar::parkedY() const {
    const double f = Device::f;
    return bottom_ ? CORE::stage().stageHeight() + HEIGHT * f : -HEIGHT * f * s_;
}

double NotificationBar::shownY() const {
    return bottom_ ? CORE::stage().stageHeight() - HEIGHT * Device::f * s_ : 0;
}

double NotificationBar::outY() const {
    return bottom_ ? CORE::stage().stageHeight() : -HEIGHT * Device::f * s_;
}

void NotificationBar::drawBackground(std::uint32_t color) {
    const double f = Device::f;
    auto& g = graphics();
    g.clear();
    g.beginFill(color);
    g.drawRect(0, 0, CORE::stage().stageWidth() * f, HEIGHT * f);
    g.endFill();
}

// A message too long for one line at the style's size shrinks until it fits, and is centred
// in the bar's height. The floor is
// what the smallest size looks like on the scaled screens: where the design unit is f pixels
// on a screen barely wider than the design (360x640 has f 2 but fratio 1.125), a floor of
// f design units would still leave the message clipped.
void NotificationBar::fitMessage() {
    const double room = messageTx_->width() - 2 * rt::TextField::GUTTER;
    const double smallest = SMALLEST_TEXT_SIZE * std::min<double>(Device::f, Device::fratio);
    double size = styleSize_;
    while (messageTx_->textWidth() > room && size > smallest) {
        size = std::max(smallest, size - 1);
        rt::TextFormat smaller;
        smaller.size = size;
        messageTx_->setTextFormat(smaller);
    }
    // The line sits in the middle of the bar, at whatever size it was fitted to.
    const double line = messageTx_->textHeight() + 2 * rt::TextField::GUTTER;
    messageTx_->setY((HEIGHT * Device::f - line) / 2);
}

void NotificationBar::onTap(rt::MouseEvent&) {
    Motion::kill(*this);
    Motion::y(*this, outY(), SLIDE_OUT_SECONDS);
}
