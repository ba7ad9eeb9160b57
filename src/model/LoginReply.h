#pragma once
// How the sign-in screen reads what it is answered: the outcome of a sign-in reply by its code,
// the avatar and level tables of a successful one, the social network's profile answer, and
// members copied as text.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/vo/AvatarVO.h"
#include "model/vo/LevelVO.h"

class LoginReply {
  public:
    using json = nlohmann::json;

    enum class Outcome { Unanswered, Succeeded, Refused, Incorrect };

    /// Unanswered without a reply or a code (or with a null one); then by the code's numeric
    /// value: above 0 succeeded, below 0 refused, 0 or no number incorrect.
    static Outcome outcomeOf(const json* reply);

    /// The avatar table of a reply's values: one avatar per [name, image] entry of `avatars`,
    /// numbered from 1.
    static std::vector<AvatarVO> avatarsOf(const json& values);
    /// The level table of a reply's values: one level per entry of `levels`, its points the
    /// entry as an integer, numbered from 1.
    static std::vector<LevelVO> levelsOf(const json& values);

    /// The social network's own profile: its id, name and `properties.email`.
    struct Profile {
        std::string id;
        std::string name;
        std::string email;
    };
    static Profile profileOf(const json& profile);

    /// The member as text; "" when absent or null.
    static std::string textOf(const json& object, const std::string& key);
};
