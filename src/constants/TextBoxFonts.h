// Font keys of the text boxes: a face name, a two-digit em size in pixels, optionally one
// double-byte character with no effect.
#pragma once

#include <string>

namespace Constants {

inline const std::string FONT_MESSAGE = "メイリオ22白";       // dialogue and monologue text
inline const std::string FONT_NAME = "メイリオ22";            // speaker names and the standard text
inline const std::string FONT_PHONE_MESSAGE = "ＭＳ ゴシック18";  // the phone box's message text
inline const std::string FONT_PHONE_TITLE = "ＭＳ ゴシック18";    // the phone's title line
inline const std::string FONT_PHONE_SENDER = "ＭＳ ゴシック18";   // the phone's sender line
inline const std::string FONT_RUBY = "メイリオ12";

}  // namespace Constants
