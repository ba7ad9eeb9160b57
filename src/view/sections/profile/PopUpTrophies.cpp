/*
 * Builds the whole trophies dialog in its constructor from the player's record at that moment, so
 * a later change shows only in a new dialog. Two rows of twelve cells share one drawing routine
 * and differ only in their heights, art and list; texts and cups both come from the same count
 * lookup.
 */
#include "view/sections/profile/PopUpTrophies.h"

#include <string>

#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/DeviceClock.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "model/Utils.h"

namespace {

// Design units from the content area's top.
constexpr int ART_Y = 20;
constexpr int YEAR_Y = 91;
constexpr int YEAR_WIDTH = 64;
constexpr int YEAR_HEIGHT = 20;
constexpr int GAME_CAPTION_Y = 127;
constexpr int MONTH_CAPTION_Y = 219;
constexpr int CELL_WIDTH = 20;
constexpr int COUNT_HEIGHT = 15;
constexpr int INITIAL_HEIGHT = 14;
constexpr int CUP_X = 5;

// A missing list and a month past its end both count as 0, so callers need no checks of their own.
// Month 0 is January.
int countAt(const std::optional<std::vector<int>>& list, int month) {
    if (!list || static_cast<std::size_t>(month) >= list->size()) {
        return 0;
    }
    return (*list)[month];
}

}  // namespace

PopUpTrophies::PopUpTrophies() : PopUp(ID, LARGE) {
    CanvasControl& art = canvas();
    art.lock();
    art.drawSheetP(centred(R::trophiesWon.width, ART_Y), R::trophiesWon);
    const int year = DeviceClock::year(Utils::TIME());
    TextFieldMobile::setTextRect(this, "popupYear", std::to_string(year),
                                 centred(YEAR_WIDTH, YEAR_Y).setR(YEAR_WIDTH, YEAR_HEIGHT));
    art.drawSheetP(centred(R::gameWinner.width, GAME_CAPTION_Y), R::gameWinner);
    art.drawSheetP(centred(R::bestOfTheMonth.width, MONTH_CAPTION_Y), R::bestOfTheMonth);
    const UserModel& user = *MainModel::instance().userModel;
    // The three numbers are the heights of the count, the cup and the initial: 139, 154 and 169
    // here, and the same steps of 15 from 231 below.
    drawRow({139, 154, 169, &R::taca1, &R::taca1_}, user.trophiesGame);
    drawRow({231, 246, 261, &R::taca2, &R::taca2_}, user.trophiesMonth);
    art.unlock();
}

void PopUpTrophies::drawRow(const Row& row, const std::optional<std::vector<int>>& list) {
    const std::array<std::string, MONTHS> counts = countTexts(list);
    const std::array<bool, MONTHS> full = fullCups(list);
    // The row is centred as a whole, 12 * 20 = 240 units wide. April, index 3, starts 60 units
    // from its left edge and its cup 5 further on.
    const PointM first = centred(MONTHS * CELL_WIDTH, 0);
    for (int i = 0; i < MONTHS; ++i) {
        const PointM cell = first.cp().add(CELL_WIDTH * i);
        // A month without trophies gets no count field, but its empty cup and initial are still
        // drawn.
        if (!counts[i].empty()) {
            TextFieldMobile::setTextRect(
                this, "popupLabels", counts[i],
                cell.cp().add(0, row.countY).setR(CELL_WIDTH, COUNT_HEIGHT));
        }
        canvas().drawSheetP(cell.cp().add(CUP_X, row.cupY), full[i] ? *row.fullCup : *row.emptyCup);
        TextFieldMobile::setTextRect(
            this, "popupMonths", INITIALS[i],
            cell.cp().add(0, row.initialY).setR(CELL_WIDTH, INITIAL_HEIGHT));
    }
}

// Adds the content area's top, _y(), so the layout constants can be counted from there.
PointM PopUpTrophies::centred(double width, int top) const {
    PointM p(0, 0);
    p.centerXv(width);
    p.y = _y();
    return p.add(0, top);
}

std::array<std::string, PopUpTrophies::MONTHS> PopUpTrophies::countTexts(
    const std::optional<std::vector<int>>& list) {
    std::array<std::string, MONTHS> texts;
    for (int i = 0; i < MONTHS; ++i) {
        const int count = countAt(list, i);
        texts[i] = count > 0 ? std::to_string(count) : "";
    }
    return texts;
}

// Uses the same test as countTexts, count above 0, so a cup is full exactly when a count stands
// over it.
std::array<bool, PopUpTrophies::MONTHS> PopUpTrophies::fullCups(
    const std::optional<std::vector<int>>& list) {
    std::array<bool, MONTHS> full{};
    for (int i = 0; i < MONTHS; ++i) {
        full[i] = countAt(list, i) > 0;
    }
    return full;
}
