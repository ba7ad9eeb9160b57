#pragma once
// The trophies dialog: the player's game trophies and best-of-the-month trophies of the year,
// month by month, a full cup with its count for each month won and an empty cup otherwise.
// It has no answer buttons and closes through its close control.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "view/components/PopUp.h"

class PopUpTrophies : public PopUp {
  public:
    static constexpr unsigned ID = 1;
    static constexpr int MONTHS = 12;
    static constexpr std::array<const char*, MONTHS> INITIALS = {"J", "F", "M", "A", "M", "J",
                                                                 "J", "A", "S", "O", "N", "D"};

    PopUpTrophies();

    /// The count shown for each month: empty for no trophy. A missing list or a short one
    /// leaves the months it lacks empty.
    static std::array<std::string, MONTHS> countTexts(const std::optional<std::vector<int>>& list);
    /// Whether each month's cup is full.
    static std::array<bool, MONTHS> fullCups(const std::optional<std::vector<int>>& list);

  private:
    struct Row {
        int countY;
        int cupY;
        int initialY;
        const rt::Rect* fullCup;
        const rt::Rect* emptyCup;
    };
    void drawRow(const Row& row, const std::optional<std::vector<int>>& list);
    /// A point centred on the screen for something `width` wide, `top` units into the content.
    PointM centred(double width, int top) const;
};
