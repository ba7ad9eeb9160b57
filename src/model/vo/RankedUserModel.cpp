/*
 * Builds ranking rows with defaults filled in, formats their score and recovers a row from event
 * data.
 */
#include "model/vo/RankedUserModel.h"

#include <cmath>

#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "model/UserModel.h"
#include "model/Utils.h"

namespace {

// NaN stands for a missing number and would spread through later arithmetic, so it becomes 0.
double truthyOrZero(double value) {
    return std::isnan(value) ? 0 : value;
}

}  // namespace

RankedUserModel::RankedUserModel(int id, int pos, int level, int globalRank,
                                 const std::string& name, double score, double bonus, double joker,
                                 double answers, double correct_answers, double pro_ranking,
                                 bool listInRound)
    : id(id),
      pos(pos),
      level(level != 0 ? level : 1),
      globalRank(globalRank),
      name(name),
      score(truthyOrZero(score)),
      bonus(bonus),
      joker(joker),
      answers(answers),
      correct_answers(correct_answers),
      pro_ranking(pro_ranking),
      listInRound(listInRound) {
    // Compared once, at construction: a later change of the signed-in player's id does not update
    // the row.
    const UserModel* user = MainModel::instance().userModel.get();
    me = user && id == user->id;
}

std::string RankedUserModel::pscore() const {
    if (pro_ranking == 0) {
        return Utils::simplifyNumber(ReplyValue::toInt(score));
    }
    // Keeps three decimals and adds one thousandth: 0.25 gives 25000 + 1, then 25.001, shown as
    // "25.001%".
    return ReplyValue::numberText((std::floor(pro_ranking * 100000) + 1) / 1000) + "%";
}

std::shared_ptr<RankedUserModel> RankedUserModel::from(const EventData& data) {
    // Null results both when the data holds another alternative and when the record is of another
    // class.
    const auto* record = std::get_if<std::shared_ptr<EventRecord>>(&data);
    return record ? std::dynamic_pointer_cast<RankedUserModel>(*record) : nullptr;
}
