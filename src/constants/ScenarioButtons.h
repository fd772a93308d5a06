// Names of the scenario screen's menu buttons (the text boxes register their buttons under these,
// and the scenario screen's listener compares them to act).
#pragma once

#include <string>

namespace Constants {

inline const std::string BUTTON_SAVE = "Save";
inline const std::string BUTTON_LOAD = "Load";
inline const std::string BUTTON_QSAVE = "QSave";
inline const std::string BUTTON_QLOAD = "QLoad";
inline const std::string BUTTON_HISTORY = "History";
inline const std::string BUTTON_CONFIG = "Config";
inline const std::string BUTTON_HELP = "Help";
inline const std::string BUTTON_SKIP = "Skip";
inline const std::string BUTTON_AUTO = "Auto";
inline const std::string BUTTON_JUMP = "Jump";
inline const std::string BUTTON_CLOSE = "Close";
inline const std::string BUTTON_STATUS = "Status";
inline const std::string BUTTON_WORDS = "Words";
inline const std::string BUTTON_BLOG = "Blog";
inline const std::string BUTTON_BLOG_CHARA1 = "BlogChara1";
inline const std::string BUTTON_BLOG_CHARA2 = "BlogChara2";
inline const std::string BUTTON_BLOG_CHARA3 = "BlogChara3";
inline const std::string BUTTON_SKINSHIP = "Skinship";
inline const std::string BUTTON_SPECIAL_EXIT = "SpecialExit";

// The black screen-wide colour board on layer 19 while the scenario screen jumps ahead.
inline const std::string SELECT_SKIP_COLOR_BOARD = "SelectSkipColorBoard";

}  // namespace Constants
