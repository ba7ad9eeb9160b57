#pragma once
// The "profile" screen: the signed-in player's picture, name, level and trophies, the five
// score and ranking figures, the monthly score graph, games played, games won and correct
// answers, and the level bar. Built on the first visit and refreshed from the record on every
// entry; the graph is uncovered and the rings grow after each slide-in.

#include <string>

#include "framework/CanvasControl.h"
#include "framework/Section.h"
#include "runtime/display/TextField.h"
#include "runtime/image/PictureView.h"
#include "view/components/AnimatedDonut.h"
#include "view/components/BarScore.h"
#include "view/sections/profile/DataBarValores.h"
#include "view/sections/profile/PopUpTrophies.h"
#include "view/sections/profile/ScoreMonthGraph.h"

class ProfileSection : public Section {
  public:
    /// From this many game trophies on, the count takes the smaller style.
    static constexpr int MANY_TROPHIES = 100;
    /// The rings start growing this long after they are given their angles.
    static constexpr double RING_DELAY = 1;

    /// The games-won ring's angle: whole degrees, 0 when nothing was played.
    static int wonAngle(int gamesWon, int gamesPlayed);
    /// The correct-answers ring's angle for a fraction of right answers.
    static int percentAngle(double gamesPercent);
    /// "45%" for 0.456.
    static std::string percentText(double gamesPercent);
    /// The name with its first blank made a line break.
    static std::string nameText(const std::string& name);

    CanvasControl* canvas() const { return canvas_.get(); }
    ScoreMonthGraph* graph() const { return graph_.get(); }
    DataBarValores* values() const { return values_.get(); }
    AnimatedDonut* wonRing() const { return wonRing_.get(); }
    AnimatedDonut* percentRing() const { return percentRing_.get(); }
    BarScore* barScore() const { return barScore_.get(); }
    const rt::TextField& nameField() const { return *name_; }
    const rt::TextField& levelField() const { return *level_; }
    const rt::TextField& trophiesField() const { return *gameTrophies_; }
    const rt::TextField& manyTrophiesField() const { return *gameTrophiesMany_; }
    const rt::TextField& monthTrophiesField() const { return *monthTrophies_; }
    const rt::TextField& playedField() const { return *played_; }
    const rt::TextField& wonField() const { return *won_; }
    const rt::TextField& percentField() const { return *percent_; }
    /// The trophies dialog while it is open, else null.
    PopUpTrophies* trophiesPopUp() const;
    /// The trophies button's rectangle in device units.
    const PointM& trophiesButton() const { return trophiesButton_; }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void buildHeader(double x0, int y0);
    void buildPlayer(double x0, int y1);
    void buildTrophies(double x0, int y1);
    void buildRings(double x0, int y4);
    rt::Ref<rt::TextField> ringValue(const PointM& circle, const char* style);
    void refresh();
    void animateRings();
    void showPicture();
    void openTrophies();
    void onArrived(rt::Event& event);
    void onLeft(rt::Event& event);

    rt::Ref<CanvasControl> canvas_;
    rt::Ref<ScoreMonthGraph> graph_;
    rt::Ref<DataBarValores> values_;
    rt::Ref<AnimatedDonut> wonRing_;
    rt::Ref<AnimatedDonut> percentRing_;
    rt::Ref<BarScore> barScore_;
    rt::Ref<rt::TextField> name_;
    rt::Ref<rt::TextField> level_;
    rt::Ref<rt::TextField> gameTrophies_;
    rt::Ref<rt::TextField> gameTrophiesMany_;
    rt::Ref<rt::TextField> monthTrophies_;
    rt::Ref<rt::TextField> played_;
    rt::Ref<rt::TextField> won_;
    rt::Ref<rt::TextField> percent_;
    rt::Ref<rt::PictureView> picture_;
    rt::WeakRef<PopUpTrophies> popUp_;
    PointM picturePlace_;
    PointM trophiesButton_;
};
