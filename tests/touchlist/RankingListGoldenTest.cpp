/*
 * Draws whole ranking lists on a stage and compares the picture with a stored golden image. Each
 * test builds its records, has showList() put them into a list at a chosen scale and renders the
 * stage once, with no pointer or clock involved.
 */
#include <string>
#include <vector>

#include "RowFixture.h"
#include "runtime/display/Stage.h"
#include "support/Golden.h"
#include "touchlist/RankListItemRender.h"
#include "touchlist/ZulmoList.h"

namespace {

class RankingListGolden : public RowFixture {
  protected:
    void TearDown() override {
        // The stage exists only after showList(); when SetUp() fails, GoogleTest skips the test
        // body but still calls TearDown().
        if (stage) {
            stage->removeChildren();
        }
        RowFixture::TearDown();
    }

    /// A portrait stage of the design's size at scale f with one list 300 × 440 at (10, 20).
    void showList(int f, std::vector<EventData> data) {
        // Set before the list is made, because its rows take their sizes from the scale factor.
        useScale(f);
        stage = rt::make<rt::Stage>(320 * f, 480 * f);
        auto list = rt::make<ZulmoList>(
            std::move(data), ItemRendererClass::of<RankListItemRender>(), PointM(10, 20, 300, 440));
        stage->addChild(list);
    }

    static std::vector<EventData> tableRows() {
        const char* names[] = {"Eusebio", "Rui Costa",      "Figo",    "Deco",
                               "Simao",   "Nuno Gomes",     "Pauleta", "Maniche",
                               "Ricardo", "Paulo Ferreira", "Tiago",   "Quaresma"};
        std::vector<EventData> data;
        for (int i = 0; i < 12; ++i) {
            // Levels fall from 40 to 7 and scores from 250000 to 59150. Twelve rows of 36 need 432
            // of the list's 440, so all of them are in the picture.
            auto record = tableRecord(100 + i, i + 1, 40 - i * 3, names[i], 250000 - i * 17350);
            // Index 4 is "Simao", at position 5 with 180600 points.
            if (i == 4) {
                own(record);
            }
            data.emplace_back(record);
        }
        return data;
    }

    rt::Ref<rt::Stage> stage;
};

TEST_F(RankingListGolden, TwelveRowsWithTheOwnRowAtScaleOne) {
    showList(1, tableRows());
    EXPECT_MATCHES_GOLDEN(*renderStage(*stage), "touchlist/ranking_table_f1");
}

TEST_F(RankingListGolden, TwelveRowsWithTheOwnRowAtScaleTwo) {
    showList(2, tableRows());
    EXPECT_MATCHES_GOLDEN(*renderStage(*stage), "touchlist/ranking_table_f2");
}

TEST_F(RankingListGolden, RoundRankingWithAnswers) {
    struct Row {
        const char* name;
        double score, correct, answers;
    };
    // Covers all answers right, some right, none of four right ("0/4") and none given, which shows
    // "--" and dims the row.
    const Row rows[] = {{"Eusebio", 312, 5, 5}, {"Figo", 254, 4, 5},   {"Deco", 198, 3, 5},
                        {"Simao", 120, 2, 4},   {"Pauleta", 40, 0, 4}, {"Tiago", 0, 0, 0}};
    std::vector<EventData> data;
    for (int i = 0; i < 6; ++i) {
        auto record = roundRecord(200 + i, i + 1, rows[i].name, rows[i].score, rows[i].correct,
                                  rows[i].answers);
        // Marks "Deco" as the own row, so the green row appears among round rows too.
        if (i == 2) {
            own(record);
        }
        data.emplace_back(record);
    }
    showList(1, std::move(data));
    EXPECT_MATCHES_GOLDEN(*renderStage(*stage), "touchlist/ranking_round_f1");
}

}  // namespace
