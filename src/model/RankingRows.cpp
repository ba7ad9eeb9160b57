/*
 * Turns decoded ranking replies into RankedUserModel rows, keeping the order in which the server
 * sent them. Three readers share the helpers for lists, numbers and names but differ in which rows
 * they accept and how they place them: by count of accepted rows, by count of all rows, or by the
 * server's own ranking. Missing members become 0 or empty text, so an incomplete row does not stop
 * the reading.
 */
#include "model/RankingRows.h"

#include <string>

#include "model/ReplyValue.h"

namespace {

using json = nlohmann::json;

/// The reply's rows, read in place.
const json& listOf(const json& values) {
    // Static because a reference to it is returned; a local empty array would be gone by then.
    static const json none = json::array();
    return values.is_array() ? values : none;
}

/// A member read as a number; 0 when absent.
double number(const json& row, const std::string& key) {
    const json* value = ReplyValue::member(row, key);
    return value ? ReplyValue::toNumber(*value) : 0.0;
}

/// A member read as an integer the way the list rows read it: an absent one reads as null.
int integer(const json& row, const std::string& key) {
    // Text that is no number also ends as 0, since toInt() turns NaN into 0.
    return ReplyValue::toInt(RankingRows::listField(row, key));
}

double points(const json& row) {
    const json* value = ReplyValue::member(row, "points");
    return ReplyValue::toNumber(value ? *value : json());
}

}  // namespace

json RankingRows::listField(const json& row, const std::string& key) {
    const json* value = ReplyValue::member(row, key);
    return value ? *value : json();
}

std::string RankingRows::listName(const json& row) {
    const json value = listField(row, "name");
    return value.is_null() ? "" : ReplyValue::toText(value);
}

std::vector<RankedUserModel> RankingRows::ofRound(const json& values) {
    std::vector<RankedUserModel> rows;
    for (const json& row : listOf(values)) {
        // Skipped rows use up no place: an object, a 5 and another object give places 1 and 2.
        if (!row.is_object()) {
            continue;
        }
        const json* name = ReplyValue::member(row, "name");
        rows.emplace_back(RankedUserModel::Fields{
            .id = static_cast<int>(number(row, "id")),
            .pos = static_cast<int>(rows.size()) + 1,
            .name = name ? ReplyValue::toText(*name) : "",
            .score = number(row, "score"),
            .bonus = number(row, "bonus"),
            .joker = number(row, "joker"),
            .answers = number(row, "answers"),
            .correct_answers = number(row, "correct_answers"),
            .listInRound = true,
        });
    }
    return rows;
}

std::vector<RankedUserModel> RankingRows::ofLeague(const json& values) {
    std::vector<RankedUserModel> rows;
    for (const json& row : listOf(values)) {
        // A row that is no object is kept here: its members read as null, giving id 0 and an empty
        // name, and it still takes a place.
        rows.emplace_back(RankedUserModel::Fields{
            .id = integer(row, "id_user"),
            .pos = static_cast<int>(rows.size()) + 1,
            .level = integer(row, "level"),
            .globalRank = integer(row, "ranking"),
            .name = listName(row),
            .score = points(row),
        });
    }
    return rows;
}

std::vector<RankedUserModel> RankingRows::ofTable(const json& values, bool pro) {
    std::vector<RankedUserModel> rows;
    int unranked = 0;
    for (const json& row : listOf(values)) {
        int ranking = integer(row, "ranking");
        // A missing or non-numeric ranking reads as 0 as well. Rankings 0, 5, 0 become 1, 5, 2;
        // rows are not sorted, and a number given here may equal another row's real ranking.
        if (ranking == 0) {
            ranking = ++unranked;
        }
        const double score = points(row);
        rows.emplace_back(RankedUserModel::Fields{
            .id = integer(row, "id_user"),
            .pos = ranking,
            .level = integer(row, "level"),
            .globalRank = ranking,
            .name = listName(row),
            .score = score,
            .pro_ranking = pro ? score : 0,
        });
    }
    return rows;
}
