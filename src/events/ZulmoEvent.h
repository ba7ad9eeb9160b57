#pragma once
// The application event of the central bus: a type from the table below and a payload, with
// three views that read the payload as an API reply {code, msg, values} (or as a bare reply).

#include <nlohmann/json.hpp>
#include <string>

#include "framework/ItemEvent.h"

class ZulmoEvent : public ItemEvent {
  public:
    explicit ZulmoEvent(std::string type, EventData data = {}, bool bubbles = false,
                        bool cancellable = false);

    std::unique_ptr<rt::Event> clone() const override;

    /// The payload's truthy `values` member; else the payload when truthy; else null. Read in
    /// place: every listener of a reply shares it, none copies it.
    const nlohmann::json& values() const;
    /// The payload's truthy `code` member as a 32-bit integer; else 1.
    int code() const;
    /// Whether a truthy `code` member is above 0; true without one.
    bool SUCCESS() const;

    /// The API action this event answers; empty for events that are no reply. Screens that
    /// share a reply type tell their own reply by it.
    std::string action;

    // Event types; each value equals its name.
    static inline const std::string MENU_SWIPE = "MENU_SWIPE";
    static inline const std::string MENU_CLICK = "MENU_CLICK";
    static inline const std::string LOGIN = "LOGIN";
    static inline const std::string REGIST = "REGIST";
    static inline const std::string FORCE_REGIST = "FORCE_REGIST";
    static inline const std::string USER_LOAD_COMPLETE = "USER_LOAD_COMPLETE";
    static inline const std::string GET_PROFILE_SCORE = "GET_PROFILE_SCORE";
    static inline const std::string GET_GLOBAL_RANKING = "GET_GLOBAL_RANKING";
    static inline const std::string GET_USERS = "GET_USERS";
    static inline const std::string FRIEND_ADD = "FRIEND_ADD";
    static inline const std::string FRIEND_REMOVE = "FRIEND_REMOVE";
    static inline const std::string FRIEND_STATUS_DONE = "FRIEND_STATUS_DONE";
    static inline const std::string CAN_EDIT_NAME = "CAN_EDIT_NAME";
    static inline const std::string GO_BACK = "GO_BACK";
    static inline const std::string ROUND_LEADER = "ROUND_LEADER";
    static inline const std::string ITEM_SELECTED = "ITEM_SELECTED";
    static inline const std::string COUNT_DOWN_TIMEOUT = "COUNT_DOWN_TIMEOUT";
    static inline const std::string QUESTIONS_ARRIVED = "QUESTIONS_ARRIVED";
    static inline const std::string QUESTION_ARRIVED = "QUESTION_ARRIVED";
    static inline const std::string ROUND_RESULT_ARRIVED = "ROUND_RESULT_ARRIVED";
    static inline const std::string JOKER_USED = "JOKER_USED";
    static inline const std::string EXIT_GAME = "EXIT_GAME";
    static inline const std::string ANSWER_GIVEN_RESPONSE = "ANSWER_GIVEN_RESPONSE";
    static inline const std::string N_USERS_SELECTED = "N_USERS_SELECTED";
    static inline const std::string BACK_TO_USER_SELECTION = "BACK_TO_USER_SELECTION";
    static inline const std::string ROUND_RESULT_TEMPORARY = "ROUND_RESULT_TEMPORARY";
    static inline const std::string PROFILE_UPDATED = "PROFILE_UPDATED";
    static inline const std::string TIME_ARRIVED = "TIME_ARRIVED";
    static inline const std::string TIME_UPDATED = "TIME_UPDATED";
    static inline const std::string TIME_YEAR_UPDATE = "TIME_YEAR_UPDATE";
    static inline const std::string TIME_MONTH_UPDATE = "TIME_MONTH_UPDATE";
    static inline const std::string POPUP_OPENED = "POPUP_OPENED";
    static inline const std::string POPUP_CLOSED = "POPUP_CLOSED";
    static inline const std::string POPUP_RESPONSE = "POPUP_RESPONSE";
    static inline const std::string POPUP_EXIT = "POPUP_EXIT";
    /// "SUCCESS": C++ cannot give the constant and the SUCCESS() view one name.
    static inline const std::string SUCCESS_TYPE = "SUCCESS";
    static inline const std::string ERROR = "ERROR";
    static inline const std::string GET_SCORE_HISTORY = "GET_SCORE_HISTORY";
    static inline const std::string REPORT_BUG = "REPORT_BUG";

  private:
    /// The payload as JSON: a reply as it is; another payload converted into `converted_`
    /// (a number, a text or a small object, none with a `values` member).
    const nlohmann::json& payload() const;

    mutable nlohmann::json converted_;
};
