#pragma once
// The HTTP API's actions, independent of HTTP: a request's form fields and session token in,
// the reply envelope {code, msg, values} and perhaps a new session token out.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Accounts.h"
#include "Clock.h"
#include "Crypto.h"
#include "Database.h"
#include "Form.h"
#include "QuestionBank.h"
#include "Rankings.h"
#include "Rounds.h"

namespace devserver {

struct ApiRequest {
    Form::Fields fields;
    std::string sessionToken;
};

struct ApiReply {
    nlohmann::json body;
    std::string newSessionToken;  // empty unless the request started a session
    std::string fault;            // what went wrong inside, for the log only
    int code() const { return body.value("code", 0); }
};

class Api {
  public:
    Api(Database& db, const QuestionBank& bank, const Clock& clock, PasswordCost cost);

    /// Never throws: a refusal or a fault becomes a negative code with a message.
    ApiReply handle(const ApiRequest& request);

    Accounts& accounts() { return accounts_; }
    Rounds& rounds() { return rounds_; }
    Rankings& rankings() { return rankings_; }

  private:
    /// One request while it is handled.
    struct Call {
        std::string_view action;
        const Form& form;
        std::int64_t userId = 0;  // the session's user, for actions that name id_user
        std::string newSessionToken;
    };
    struct Outcome {
        int code = 1;
        std::string msg;
        nlohmann::json values;  // left out of the reply when null
    };
    struct Action {
        std::string_view name;
        bool namesUser;
        Outcome (Api::*run)(Call&);
    };
    static std::span<const Action> actions();

    ApiReply dispatch(const ApiRequest& request);

    Outcome newGuestUser(Call& call);
    Outcome newUser(Call& call);
    Outcome doLogin(Call& call);
    Outcome getTime(Call& call);
    Outcome getProfileScore(Call& call);
    Outcome getRankTable(Call& call);
    Outcome getRankTableFriends(Call& call);
    Outcome getUsersList(Call& call);
    Outcome addFriend(Call& call);
    Outcome removeFriend(Call& call);
    Outcome getRoundQuestions(Call& call);
    Outcome getRoundRanking(Call& call);
    Outcome getRoundPoints(Call& call);
    Outcome saveAnswer(Call& call);
    Outcome getTrainingQuestion(Call& call);
    Outcome usedJoker(Call& call);
    Outcome purchaseUsername(Call& call);

    const QuestionBank& bank_;
    const Clock& clock_;
    Crypto crypto_;
    Accounts accounts_;
    Rounds rounds_;
    Rankings rankings_;
};

}  // namespace devserver
