/*
 * Keeps one list of questions per level and hands them out from the back, so the questions of a
 * new reply go before older leftovers, its last one first. A fetch covers the screen, sends the
 * request and arms a single repeat; the answer comes back as a bus event, which store unpacks.
 * Levels count from 1 and the lists from 0, hence the "level - 1" at each access.
 */
#include "view/game/offline/TrainingQuestions.h"

#include "events/ZulmoEvent.h"
#include "framework/ILoading.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "model/UserModel.h"
#include "services/APICall.h"

namespace {

bool validLevel(int level) {
    return level >= 1 && level <= TrainingQuestions::LEVELS;
}

}  // namespace

TrainingQuestions::TrainingQuestions(RetryOrder order) : order_(order) {}

TrainingQuestions::~TrainingQuestions() = default;

std::size_t TrainingQuestions::size(int level) const {
    return validLevel(level) ? lists_[level - 1].size() : 0;
}

std::optional<QuestionVO> TrainingQuestions::take(int level) {
    // The size is 0 for a level out of range too, so this one test guards both the index and the
    // call to back().
    if (size(level) == 0) {
        return std::nullopt;
    }
    std::vector<QuestionVO>& list = lists_[level - 1];
    QuestionVO question = std::move(list.back());
    list.pop_back();
    return question;
}

int TrainingQuestions::store(const ZulmoEvent& reply) {
    const nlohmann::json& values = reply.values();
    const nlohmann::json* levelValue = ReplyValue::member(values, "level");
    // A reply without a level counts as level 0, which the range check turns away.
    const int level = levelValue ? ReplyValue::parseInt(*levelValue) : 0;
    if (!validLevel(level)) {
        return 0;
    }
    const nlohmann::json* questions = ReplyValue::member(values, "questions");
    if (questions && questions->is_array()) {
        for (const nlohmann::json& question : *questions) {
            lists_[level - 1].emplace_back(question);
        }
    }
    return level;
}

void TrainingQuestions::fetch(int level) {
    showFetching();
    // Armed after the overlay is shown, because showing it drops a callback set before.
    retry_ = MainModel::loading().setCallback(RETRY_TICK, [self = rt::WeakRef(this), level] {
        if (const rt::Ref<TrainingQuestions> questions = self.lock()) {
            questions->retry(level);
        }
    });
    send(level);
}

void TrainingQuestions::send(int level) {
    // Without a user model the request goes out with user id 0.
    const UserModel* user = MainModel::instance().userModel.get();
    MainModel::API->call(ZulmoEvent::QUESTION_ARRIVED, "getTrainingQuestion",
                         {{"id_user", user ? user->id : 0}, {"level", level}, {"amount", AMOUNT}});
}

void TrainingQuestions::showFetching() {
    ILoading& loading = MainModel::loading().show();
    loading.setText(MainModel::instance().getText(FETCHING_TEXT));
}

// Showing the overlay again drops the callback, so no further repeat is armed.
void TrainingQuestions::retry(int level) {
    if (order_ == RetryOrder::SHOW_FIRST) {
        showFetching();
        send(level);
    } else {
        send(level);
        showFetching();
    }
}
