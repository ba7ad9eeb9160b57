#pragma once
// The five values of the profile's statistics bar, under their captions: month score, best
// month score, overall score, current and best ranking. They follow PROFILE_UPDATED until the
// bar first leaves the stage; after that the screen rewrites them on each entry.

#include <array>
#include <string>

#include "framework/PointM.h"
#include "runtime/core/Event.h"
#include "runtime/core/Registration.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

class UserModel;

class DataBarValores : public rt::Sprite {
  public:
    static constexpr int VALUE_Y = 24;
    static constexpr int VALUE_HEIGHT = 26;
    /// Rankings from here on read "-".
    static constexpr int NO_RANKING = 1000000;

    /// The five fields under the captions at row `p.y`.
    explicit DataBarValores(const PointM& p);

    /// Rewrites the values from the player's record; the event is not read.
    void profileUpdated(rt::Event& event);
    void profileUpdated();

    /// The five texts for `user`, in column order.
    static std::array<std::string, 5> texts(const UserModel& user);
    /// A ranking as shown: short, or "-" from NO_RANKING on.
    static std::string rankingText(int ranking);

    const rt::TextField& field(int i) const { return *fields_.at(i); }
    /// Whether the values still follow PROFILE_UPDATED.
    bool following() const { return following_; }

  private:
    void onRemovedFromStage(rt::Event& event);

    std::array<rt::Ref<rt::TextField>, 5> fields_;
    bool following_ = true;
    rt::Registration profileUpdated_;
};
