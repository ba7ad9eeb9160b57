#pragma once
// One row of a ranking list: online round rankings, the ranking tables, the league table and
// the pass-the-device standings.

#include <limits>
#include <memory>
#include <string>

#include "framework/EventData.h"

class RankedUserModel : public EventRecord {
  public:
    static constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

    /// The row's values by name, for designated initializers.
    struct Fields {
        int id = 0;
        int pos = 0;
        int level = 0;
        int globalRank = 0;
        std::string name;
        double score = 0;
        double bonus = 0;
        double joker = 0;
        double answers = 0;
        double correct_answers = 0;
        double pro_ranking = 0;
        bool listInRound = false;
    };

    /// Zero or missing `pos`, `globalRank` and `score` read 0, `level` 1 and `name` "";
    /// `me` tells whether `id` is the signed-in player's.
    RankedUserModel(int id, int pos, int level, int globalRank, const std::string& name,
                    double score, double bonus = 0, double joker = 0, double answers = 0,
                    double correct_answers = 0, double pro_ranking = 0, bool listInRound = false);
    explicit RankedUserModel(const Fields& f)
        : RankedUserModel(f.id, f.pos, f.level, f.globalRank, f.name, f.score, f.bonus, f.joker,
                          f.answers, f.correct_answers, f.pro_ranking, f.listInRound) {}

    /// The row an event or a list record carries, or null.
    static std::shared_ptr<RankedUserModel> from(const EventData& data);

    /// The score as a short count, or `pro_ranking` as a percentage in the fifth table.
    std::string pscore() const;
    void setMe(bool val = true) { me = val; }
    void setCup(bool val = true) { cup = val; }

    int id;
    int pos;
    int level;
    int globalRank;
    std::string name;
    bool cup = false;
    double score;
    double bonus;
    double joker;
    double answers;
    double correct_answers;
    double pro_ranking;
    bool me = false;
    bool playing = false;
    bool listInRound;
};
