/*
 * Answers the game's API calls: handle wraps dispatch, which finds the action in a table, checks
 * the session where the action names a user, and runs the handler. Handlers read bounded fields
 * from the Form, pass most work to accounts_, rounds_ or rankings_, and return an Outcome that
 * dispatch turns into the reply. Refusals travel as ApiError up to handle, the one place that
 * turns exceptions into replies. A new session token takes a side path through Call, so it stays
 * out of the JSON body.
 */
#include "Api.h"

#include <array>
#include <limits>

#include "ApiError.h"
#include "GameRules.h"

namespace devserver {
namespace {

// Ids up to this bound fit a 32-bit int, which is what lets saveAnswer narrow id_question without
// loss.
constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxRoundId = 1'000'000'000'000;
constexpr int kMaxLimit = 100;
constexpr int kMaxTrainingAmount = 20;

// Raw limits keep any field small; the friendlier limits below say what is wrong.
constexpr std::size_t kRawChars = 200;
// Serves twice, as the raw limit in newGuestUser and doLogin and as the friendly one in newUser,
// so a password accepted at registration also fits the sign-in field.
constexpr std::size_t kPasswordChars = 64;
constexpr std::size_t kProviderNameChars = 40;
constexpr std::size_t kEmailChars = 100;
constexpr std::size_t kNameMin = 3;
constexpr std::size_t kNameMax = 40;
constexpr std::size_t kUsernameMin = 3;
constexpr std::size_t kUsernameMax = 20;
constexpr std::size_t kPasswordMin = 4;

// Text that cannot be counted comes out as 0, so the minimum lengths refuse it.
std::size_t characters(const std::string& text) {
    return countCharacters(text).value_or(0);
}

/// A plain address: one "@" with text before it and a dotted domain after it.
bool isValidEmail(const std::string& email) {
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos ||
        email.find(' ') != std::string::npos) {
        return false;
    }
    const std::string domain = email.substr(at + 1);
    const auto dot = domain.rfind('.');
    // The last dot needs something before it and at least one character after it: in "a.b" the dot
    // is at 1 and 1 + 2 <= 3 holds, while "a." gives 3 <= 2 and fails.
    return dot != std::string::npos && dot > 0 && dot + 2 <= domain.size() &&
           domain.find("..") == std::string::npos;
}

nlohmann::json questionJson(const Question& q) {
    return {{"id", q.id},
            {"level", q.level},
            {"question", q.text},
            {"answer0", q.answers[0]},
            {"answer1", q.answers[1]},
            {"answer2", q.answers[2]},
            {"answer3", q.answers[3]},
            {"correct_answer", q.correct}};
}

void refuse(const std::string& message) {
    throw ApiError(codes::kRefused, message);
}

}  // namespace

// crypto_ is built before accounts_, which keeps a reference to it, so the header must go on
// declaring it first. The database, bank and clock are held by reference too and must outlive this
// object.
Api::Api(Database& db, const QuestionBank& bank, const Clock& clock, PasswordCost cost)
    : bank_(bank),
      clock_(clock),
      crypto_(cost),
      accounts_(db, clock, crypto_),
      rounds_(db, bank, clock),
      rankings_(db, clock) {}

std::span<const Api::Action> Api::actions() {
    // Several ranking names share getRankTable, which tells them apart by call.action. The array
    // size must equal the number of rows: a spare entry would have an empty name, which a request
    // without an action matches, and a null handler to call.
    static constexpr std::array<Action, 21> kActions = {{
        {"newGuestUser", false, &Api::newGuestUser},
        {"newUser", false, &Api::newUser},
        {"doLogin", false, &Api::doLogin},
        {"getTime", false, &Api::getTime},
        {"getProfileScore", true, &Api::getProfileScore},
        {"getRankTable", true, &Api::getRankTable},
        {"getRankTableCups", true, &Api::getRankTable},
        {"getRankTableMonth", true, &Api::getRankTable},
        {"getRankTableRound", true, &Api::getRankTable},
        {"getRankTablePro", true, &Api::getRankTable},
        {"getRankTableFriends", true, &Api::getRankTableFriends},
        {"getUsersList", true, &Api::getUsersList},
        {"addFriend", true, &Api::addFriend},
        {"removeFriend", true, &Api::removeFriend},
        {"getRoundQuestions", true, &Api::getRoundQuestions},
        {"getRoundRanking", true, &Api::getRoundRanking},
        {"getRoundPoints", true, &Api::getRoundPoints},
        {"saveAnswer", true, &Api::saveAnswer},
        {"getTrainingQuestion", true, &Api::getTrainingQuestion},
        {"usedJoker", true, &Api::usedJoker},
        {"purchaseUsername", true, &Api::purchaseUsername},
    }};
    return kActions;
}

ApiReply Api::handle(const ApiRequest& request) {
    // The ApiError handler comes first so that a refusal keeps its own code and message instead of
    // ending as a general server error.
    try {
        return dispatch(request);
    } catch (const ApiError& e) {
        return {{{"code", e.code()}, {"msg", e.what()}}, "", ""};
    } catch (const std::exception& e) {
        return {{{"code", codes::kServerError},
                 {"msg", "The server could not answer. Please try again."}},
                "",
                e.what()};
    }
}

ApiReply Api::dispatch(const ApiRequest& request) {
    const Form form(request.fields);
    const std::string action = form.has("action") ? form.text("action", 40) : std::string();
    for (const Action& a : actions()) {
        if (a.name != action) {
            continue;
        }
        Call call{a.name, form};
        if (a.namesUser) {
            // The form must send id_user and it must equal the session's user. Handlers then rely
            // on call.userId alone and do not check again.
            call.userId = form.integer("id_user", 1, kMaxId);
            const auto sessionUser = accounts_.sessionUser(request.sessionToken);
            if (!sessionUser || *sessionUser != call.userId) {
                throw ApiError(codes::kNotSignedIn,
                               "Your session has ended. Please sign in again.");
            }
        }
        Outcome outcome = (this->*a.run)(call);
        nlohmann::json body = {{"code", outcome.code}, {"msg", outcome.msg}};
        // Only null is left out: an empty list is still sent, so the client can tell no rows from
        // no values.
        if (!outcome.values.is_null()) {
            body["values"] = std::move(outcome.values);
        }
        return {std::move(body), std::move(call.newSessionToken), ""};
    }
    throw ApiError(codes::kBadRequest, "Unknown action.");
}

Api::Outcome Api::newGuestUser(Call& call) {
    const std::string password = call.form.text("password", kPasswordChars);
    // Guests need just one character; the four-character minimum applies in newUser.
    if (password.empty()) {
        throw ApiError(codes::kBadRequest, "A guest needs a password.");
    }
    const NewAccount account = accounts_.createGuest(password);
    return {codes::kOk,
            "",
            {{"id_user", account.id}, {"username", account.username}, {"password", password}}};
}

Api::Outcome Api::newUser(Call& call) {
    // The fields fill Registration by position and are all strings, so a changed order would
    // compile and mix them up. The raw limit of 200 lets a name of 50 characters get this far and
    // be refused with its own message.
    Registration r{call.form.text("name", kRawChars), call.form.text("username", kRawChars),
                   call.form.text("email", kRawChars), call.form.text("password", kRawChars)};
    const std::string repeated = call.form.text("repassword", kRawChars);
    if (characters(r.name) < kNameMin) {
        refuse("Name is too short!");
    }
    if (characters(r.name) > kNameMax) {
        refuse("Name is too long!");
    }
    if (characters(r.email) > kEmailChars || !isValidEmail(r.email)) {
        refuse("Email not valid!");
    }
    if (r.password != repeated) {
        refuse("Passwords do not match!");
    }
    if (characters(r.password) < kPasswordMin) {
        refuse("Password is too short!");
    }
    if (characters(r.password) > kPasswordChars) {
        refuse("Password is too long!");
    }
    if (characters(r.username) < kUsernameMin) {
        refuse("Username is too short!");
    }
    if (characters(r.username) > kUsernameMax) {
        refuse("Username is too long!");
    }
    const NewAccount account = accounts_.createUser(r);
    return {codes::kOk,
            "Registration complete!",
            {{"id_user", account.id}, {"username", account.username}}};
}

Api::Outcome Api::doLogin(Call& call) {
    const Form& f = call.form;
    const std::string username = f.text("username", kProviderNameChars);
    const std::string password = f.text("password", kPasswordChars);
    const bool device = f.optionalInteger("device", 0, 1, 0) == 1;
    const std::string email = f.optionalText("email", kEmailChars);
    // Read only to refuse malformed values; the server has no use for them.
    f.optionalText("facebook", kPasswordChars);
    f.optionalInteger("ios", 0, 1, 0);
    f.optionalInteger("android", 0, 1, 0);
    f.optionalInteger("version", 0, kMaxId, 0);

    std::optional<std::int64_t> userId;
    // This test must come before the device branch, which would otherwise register an account for
    // an empty player id.
    if (username.empty() || password.empty()) {
        userId = std::nullopt;
    } else if (device) {
        // In a device sign-in the username field carries the provider's player name and the
        // password field the player id. A malformed email is replaced by an empty one, so it does
        // not stop the sign-in.
        userId = accounts_.providerAccount(username, password, isValidEmail(email) ? email : "");
    } else {
        userId = accounts_.checkPassword(username, password);
    }
    if (!userId) {
        return {codes::kWrongCredentials, "Login details are incorrect!", nullptr};
    }
    call.newSessionToken = accounts_.startSession(*userId);
    nlohmann::json values = accounts_.profile(*userId);
    // Equal keys are overwritten by update, so a setting in configs wins over a profile value of
    // the same name.
    values.update(rules::configs());
    values["avatars"] = rules::avatars();
    const auto levels = rules::levelThresholds();
    values["levels"] = std::vector<int>(levels.begin(), levels.end());
    // The client stores a guest's name and password from here, so both are echoed.
    values["password"] = password;
    return {codes::kOk, "", std::move(values)};
}

Api::Outcome Api::getTime(Call&) {
    return {codes::kOk, "", {{"timestamp", clock_.nowMs() / 1000}}};
}

Api::Outcome Api::getProfileScore(Call& call) {
    return {codes::kOk, "", accounts_.profile(call.userId)};
}

Api::Outcome Api::getRankTable(Call& call) {
    const int limit = static_cast<int>(call.form.integer("limit", 1, kMaxLimit));
    static constexpr std::array<std::pair<std::string_view, RankTable>, 5> kTables = {{
        {"getRankTable", RankTable::Points},
        {"getRankTableCups", RankTable::Cups},
        {"getRankTableMonth", RankTable::Month},
        {"getRankTableRound", RankTable::Round},
        {"getRankTablePro", RankTable::Pro},
    }};
    // A name that is in the action table but missing from kTables falls back to Points without an
    // error, so the two lists have to be kept in step.
    RankTable table = RankTable::Points;
    for (const auto& [name, t] : kTables) {
        if (name == call.action) {
            table = t;
        }
    }
    return {codes::kOk, "", rankings_.table(table, limit)};
}

Api::Outcome Api::getRankTableFriends(Call& call) {
    const int limit = static_cast<int>(call.form.integer("limit", 1, kMaxLimit));
    return {codes::kOk, "", rankings_.friendsTable(call.userId, limit)};
}

Api::Outcome Api::getUsersList(Call& call) {
    return {codes::kOk, "", rankings_.usersList(call.userId)};
}

Api::Outcome Api::addFriend(Call& call) {
    const std::int64_t friendId = call.form.integer("id_friend", 1, kMaxId);
    rankings_.addFriend(call.userId, friendId);
    // The reply is fixed, so a refusal can reach the client only as an exception from rankings_.
    return {codes::kOk, "", {{"id_friend", friendId}, {"isFriend", 1}}};
}

Api::Outcome Api::removeFriend(Call& call) {
    const std::int64_t friendId = call.form.integer("id_friend", 1, kMaxId);
    rankings_.removeFriend(call.userId, friendId);
    return {codes::kOk, "", {{"id_friend", friendId}, {"isFriend", 0}}};
}

Api::Outcome Api::getRoundQuestions(Call& call) {
    const std::int64_t roundId = call.form.integer("id_round", 1, kMaxRoundId);
    auto list = nlohmann::json::array();
    for (const RoundQuestion& rq : rounds_.questions(roundId)) {
        // A question dropped from the bank since the round was drawn is left out.
        if (const Question* q = bank_.find(rq.questionId)) {
            list.push_back(questionJson(*q));
        }
    }
    return {codes::kOk, "", std::move(list)};
}

Api::Outcome Api::getRoundRanking(Call& call) {
    const std::int64_t roundId = call.form.integer("id_round", 1, kMaxRoundId);
    const int limit = static_cast<int>(call.form.integer("limit", 1, kMaxLimit));
    return {codes::kOk, "", rounds_.ranking(roundId, limit)};
}

Api::Outcome Api::getRoundPoints(Call& call) {
    const std::int64_t roundId = call.form.integer("id_round", 1, kMaxRoundId);
    return {codes::kOk, "", rounds_.points(roundId, call.userId)};
}

Api::Outcome Api::saveAnswer(Call& call) {
    const Form& f = call.form;
    // The form names no round, so rounds_ has to work out where the answer belongs. The braces
    // read the fields in the order written, which must match the members of Answer.
    const Answer answer{static_cast<int>(f.integer("id_question", 1, kMaxId)),
                        static_cast<int>(f.integer("level", 1, rules::kLevels)),
                        f.number("answer_time", 0.0, rules::kMaxAnswerSeconds),
                        f.integer("is_correct", 0, 1) == 1};
    const AnswerResult result = rounds_.saveAnswer(call.userId, answer);
    if (!result.saved) {
        return {codes::kAlreadyDone,
                "This question was already answered.",
                {{"saved", 0}, {"points", result.points}}};
    }
    return {codes::kOk, "", {{"saved", 1}, {"points", result.points}}};
}

Api::Outcome Api::getTrainingQuestion(Call& call) {
    const int level = static_cast<int>(call.form.integer("level", 1, rules::kLevels));
    const int amount = static_cast<int>(call.form.integer("amount", 1, kMaxTrainingAmount));
    std::vector<int> ids = bank_.idsOfLevel(level);
    auto list = nlohmann::json::array();
    for (int i = 0; i < amount && i < static_cast<int>(ids.size()); ++i) {
        // Partial shuffle: step i swaps in a random id from those not yet taken, so no position is
        // drawn twice. With 5 ids and an amount of 2, step 0 picks among indexes 0 to 4 and step 1
        // among 1 to 4. A level with fewer ids than asked for gives a shorter list.
        const auto left = static_cast<std::uint32_t>(ids.size() - i);
        std::swap(ids[i], ids[i + Crypto::uniform(left)]);
        list.push_back(questionJson(*bank_.find(ids[i])));
    }
    return {codes::kOk, "", {{"level", level}, {"questions", std::move(list)}}};
}

Api::Outcome Api::usedJoker(Call& call) {
    return {codes::kOk, "", {{"jokers", rounds_.useJoker(call.userId)}}};
}

Api::Outcome Api::purchaseUsername(Call& call) {
    const std::string name = call.form.text("username", kRawChars);
    const std::size_t count = characters(name);
    // The message spells out 3 and 20, so it has to change along with the constants.
    if (count < kUsernameMin || count > kUsernameMax) {
        refuse("Your new name must have 3 to 20 characters.");
    }
    // The display name changes; the sign-in name stays, so stored guest credentials still work.
    accounts_.changeNameOnce(call.userId, name);
    // changeNameOnce has just cleared can_edit, so the reply can state 0 without reading it back.
    return {codes::kOk, "", {{"name", name}, {"can_edit", 0}}};
}

}  // namespace devserver
