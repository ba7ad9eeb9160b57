#pragma once
// The online game on a started client: the home fixture's model, navigator and fakes, the real
// loading overlay, the game-server link connected over a fake connection, and helpers that play
// the server (time replies, pushes, API replies) and read what the game sent.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controllers/RoomController.h"
#include "framework/StageButtons.h"
#include "home/HomeFixture.h"
#include "runtime/net/RtmpStatus.h"
#include "view/components/Loading.h"
#include "view/game/online/Game.h"
#include "view/sections/quiz/QuizSection.h"

namespace game_test {

inline constexpr int kRound = 9001;

class GameFixture : public home_test::HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        loading = addWidget<Loading>("loading");
        MainModel::RED5->connect();
        connections.last().report(rt::RtmpStatus::kConnectSuccess);
        arriveHome();
    }

    /// Enters the quiz screen in the online mode; the game is made at once.
    Game& enter() {
        Game::currGameType = 2;
        if (!game) {
            callsBeforeGame_ = connections.last().calls().size();
        }
        CORE::gotoSection("quiz", SectionDirection::NORMAL);
        game = dynamic_cast<Game*>(CORE::getSection<QuizSection>()->mode());
        if (!game) {
            throw std::logic_error("no online game was made");
        }
        return *game;
    }

    /// The server's answer to getTimeToNextRound, `ms` to the next round start.
    void timeReply(int ms, int round = kRound) { push("timeToNextRound", {ms, round}); }
    void push(const std::string& name, rt::AmfArray values) {
        MainModel::RED5->onServerCall(name, {rt::AmfValue(std::move(values))});
    }

    /// Names of the RTMP calls the game sent so far, with their first argument.
    std::vector<std::string> rtmpCalls() const {
        std::vector<std::string> names;
        const auto& calls = connections.last().calls();
        for (std::size_t i = callsBeforeGame_; i < calls.size(); ++i) {
            const auto& call = calls[i];
            std::string name = call.name;
            if (!call.arguments.empty()) {
                name += " " + std::to_string(static_cast<int>(call.arguments[0].numberOr(-9)));
            }
            names.push_back(name);
        }
        return names;
    }

    /// Answers the oldest pending request with `action` with {code 1, values}.
    void reply(const std::string& action, const nlohmann::json& values) {
        for (const auto& request : http.pending()) {
            if (request.field("action") == action) {
                http.reply(nlohmann::json{{"code", 1}, {"msg", ""}, {"values", values}}.dump(), 200,
                           request.id);
                return;
            }
        }
        throw std::logic_error("no pending " + action);
    }

    /// Five questions a level for a round: id level * 100 + number, answer 0 right.
    static nlohmann::json roundQuestions() {
        auto list = nlohmann::json::array();
        for (int level = 1; level <= Game::LEVELS; ++level) {
            for (int n = 1; n <= Game::QUESTIONS; ++n) {
                list.push_back({{"id", level * 100 + n},
                                {"question", "Question " + std::to_string(n)},
                                {"answer0", "Right"},
                                {"answer1", "Wrong 1"},
                                {"answer2", "Wrong 2"},
                                {"answer3", "Wrong 3"},
                                {"level", level},
                                {"correct", 0}});
            }
        }
        return list;
    }
    /// Ranking rows; `ids` first to last, scores falling by 10 from 100.
    static nlohmann::json rankingRows(const std::vector<int>& ids) {
        auto rows = nlohmann::json::array();
        int score = 100;
        for (int id : ids) {
            rows.push_back({{"id", id},
                            {"name", "Player " + std::to_string(id)},
                            {"score", score},
                            {"bonus", 5},
                            {"joker", 1},
                            {"answers", 5},
                            {"correct_answers", 3}});
            score -= 10;
        }
        return rows;
    }

    /// Joins with `seconds` to the next round and lets the round start by the push (when no
    /// local start is due) and the questions arrive.
    void startRound(Game&) {
        timeReply(30'000);
        push("roundStart", {kRound});
        reply("getRoundQuestions", roundQuestions());
    }

    RoomController& room() { return *MainModel::ROOM; }
    double now() const { return static_cast<double>(rt::Clock::main().now()); }
    std::vector<std::string> noticeTexts() const { return notification->messages(); }

    rt::Ref<Loading> loading;
    Game* game = nullptr;

  private:
    std::size_t callsBeforeGame_ = 0;
};

}  // namespace game_test
