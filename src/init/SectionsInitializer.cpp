/*
 * Fills the section table in one synchronous pass, tying each path to a section class and to one
 * of two display levels, and then reports the step as complete.
 */
#include "init/SectionsInitializer.h"

#include "framework/CORE.h"
#include "view/sections/friends/FacebookSection.h"
#include "view/sections/friends/FriendsSection.h"
#include "view/sections/home/HomeSection.h"
#include "view/sections/leagues/ListTableSection.h"
#include "view/sections/leagues/ListUsersSection.h"
#include "view/sections/login/LoginSection.h"
#include "view/sections/profile/ProfileSection.h"
#include "view/sections/quiz/QuizSection.h"
#include "view/sections/regist/RegistSection.h"
#include "view/sections/settings/SettingsSection.h"
#include "view/sections/topPlayers/TopPlayersSection.h"
#include "view/sections/username/UsernameSection.h"

void SectionsInitializer::start() {
    // The path is also what a script writes after goto, and ScriptRunner passes that text on
    // unchanged, so renaming a path here affects existing scripts as well. Note the mixed case of
    // "leaguesUsers" beside the lower case "topplayers".
    CORE::declareSection<HomeSection>(CORE::LEVEL_2, "home");
    CORE::declareSection<RegistSection>(CORE::LEVEL_2, "register");
    CORE::declareSection<LoginSection>(CORE::LEVEL_2, "login");
    CORE::declareSection<QuizSection>(CORE::LEVEL_2, "quiz");
    CORE::declareSection<SettingsSection>(CORE::LEVEL_2, "settings");
    CORE::declareSection<ProfileSection>(CORE::LEVEL_3, "profile");
    CORE::declareSection<TopPlayersSection>(CORE::LEVEL_3, "topplayers");
    CORE::declareSection<UsernameSection>(CORE::LEVEL_3, "username");
    CORE::declareSection<ListTableSection>(CORE::LEVEL_3, "leagues");
    CORE::declareSection<ListUsersSection>(CORE::LEVEL_3, "leaguesUsers");
    CORE::declareSection<FriendsSection>(CORE::LEVEL_3, "friends");
    CORE::declareSection<FacebookSection>(CORE::LEVEL_3, "facebook");
    // Kept last so that the whole table is declared before the step is reported as done.
    complete();
}
