#pragma once
// What the art tool draws in a sheet region: a small description per region (its kind, colour
// role, words, icon), written next to the region's rectangle in RegionTable.h. The game reads
// only the rectangles; the art tool reads both.

namespace sheet {

enum class Kind {
    bar,              // the top bar strip
    line,             // a separator, horizontal or vertical by the region's shape
    panel,            // pop-up background
    stepBackground,   // full-screen step panel in the mode's colour
    countPanel,       // count-down panel: white card, the count's band in the mode's colour
    playersPanel,     // player-count panel, open at the bottom for the buttons under it
    questionPanel,    // question panel in the mode's colour
    button,           // rounded button in the tone's fill with white words
    whiteButton,      // rounded white button with dark words (up look of the step buttons)
    stepper,          // one half of the minus and plus pair
    levelButton,      // "LEVEL", the level's number and its dots
    answerButton,     // white answer strip, pale green when down
    tab,              // a line icon above a short word
    textControl,      // dark words with an icon, on transparent (top bar controls)
    label,            // a caption in capitals, dark blue on transparent
    title,            // a larger caption with a green accent under it
    logo,             // the big logo: the ball above the wordmark
    smallLogo,        // the ball beside the wordmark
    closeButton,      // round close control
    cupBanner,        // gold banner with cups
    cup,              // a won cup
    emptyCup,         // the outline of a cup not won
    trophies,         // the trophies dialog's cup and laurels
    trophiesControl,  // the profile's trophies button
    ringCircle,       // the games-played ring, drawn like the ring charts beside it
    track,            // the frame behind a progress or timer fill
    listRow,          // a ranking row backdrop
    months,           // the month initials under the score graph
    joker,            // the 50:50 joker control
    namesTitle,       // the pass-the-device names title
    usernameTitle,    // the user-name change title
};

enum class Tone { green, blue, purple, darkBlue, gray };

enum class Icon {
    none,
    back,
    next,
    gear,
    people,
    person,
    podium,
    star,
    signOut,
    cup,
    calendar,
    stopwatch,
    medal,
    plus,
    minus,
    contacts,
    facebook,
    play,
    gamepad,
    pencil,
    share,
};

struct Art {
    Kind kind = Kind::label;
    Tone tone = Tone::green;
    const char* text = "";
    Icon icon = Icon::none;
    int number = 0;  // the level of a level button, the design of a cup
    bool down = false;
    bool centred = false;
};

constexpr Art down(Art art) {
    art.down = true;
    return art;
}
constexpr Art bar() {
    return {.kind = Kind::bar};
}
constexpr Art line() {
    return {.kind = Kind::line};
}
constexpr Art panel() {
    return {.kind = Kind::panel};
}
constexpr Art stepBackground(Tone tone) {
    return {.kind = Kind::stepBackground, .tone = tone};
}
constexpr Art countPanel(Tone tone) {
    return {.kind = Kind::countPanel, .tone = tone};
}
constexpr Art playersPanel() {
    return {.kind = Kind::playersPanel, .tone = Tone::blue};
}
constexpr Art questionPanel(Tone tone) {
    return {.kind = Kind::questionPanel, .tone = tone};
}
constexpr Art button(Tone tone, const char* text, Icon icon = Icon::none) {
    return {.kind = Kind::button, .tone = tone, .text = text, .icon = icon};
}
constexpr Art whiteButton(const char* text, Icon icon = Icon::none) {
    return {.kind = Kind::whiteButton, .tone = Tone::darkBlue, .text = text, .icon = icon};
}
constexpr Art stepper(Icon icon) {
    return {.kind = Kind::stepper, .tone = Tone::blue, .icon = icon};
}
constexpr Art levelButton(int level, Tone tone = Tone::green) {
    return {.kind = Kind::levelButton, .tone = tone, .number = level};
}
constexpr Art answerButton() {
    return {.kind = Kind::answerButton};
}
constexpr Art tab(Icon icon, const char* word) {
    return {.kind = Kind::tab, .text = word, .icon = icon};
}
constexpr Art textControl(const char* text, Icon icon) {
    return {.kind = Kind::textControl, .tone = Tone::darkBlue, .text = text, .icon = icon};
}
constexpr Art label(const char* caption) {
    return {.kind = Kind::label, .tone = Tone::darkBlue, .text = caption};
}
constexpr Art centredLabel(const char* caption) {
    return {.kind = Kind::label, .tone = Tone::darkBlue, .text = caption, .centred = true};
}
constexpr Art title(const char* caption) {
    return {.kind = Kind::title, .tone = Tone::darkBlue, .text = caption, .centred = true};
}
constexpr Art logo() {
    return {.kind = Kind::logo};
}
constexpr Art smallLogo() {
    return {.kind = Kind::smallLogo};
}
constexpr Art closeButton() {
    return {.kind = Kind::closeButton, .tone = Tone::darkBlue};
}
constexpr Art cupBanner(const char* text) {
    return {.kind = Kind::cupBanner, .text = text};
}
constexpr Art cup(int design) {
    return {.kind = Kind::cup, .number = design};
}
constexpr Art emptyCup(int design) {
    return {.kind = Kind::emptyCup, .number = design};
}
constexpr Art trophies() {
    return {.kind = Kind::trophies};
}
constexpr Art trophiesControl() {
    return {.kind = Kind::trophiesControl};
}
constexpr Art ringCircle() {
    return {.kind = Kind::ringCircle};
}
constexpr Art track() {
    return {.kind = Kind::track};
}
constexpr Art listRow() {
    return {.kind = Kind::listRow};
}
constexpr Art months() {
    return {.kind = Kind::months, .tone = Tone::darkBlue};
}
constexpr Art joker(Tone tone) {
    return {.kind = Kind::joker, .tone = tone, .text = "50:50"};
}
constexpr Art namesTitle() {
    return {.kind = Kind::namesTitle, .tone = Tone::blue};
}
constexpr Art usernameTitle() {
    return {.kind = Kind::usernameTitle};
}

}  // namespace sheet
