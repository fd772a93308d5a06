// The system sound effects (key and file name on the sound-effect channel: "SE\" + id + ".ogg")
// and the standard text font. Constants are compared by value, never by address.
#pragma once

#include <string>

namespace Constants {

inline const std::string SE_001 = "Ｓ_se_001";  // page buttons of the load and save screens
inline const std::string SE_002 = "Ｓ_se_002";  // option buttons of the settings screen
inline const std::string SE_003 = "Ｓ_se_003";  // the common click
inline const std::string SE_004 = "Ｓ_se_004";  // "no", closing the glossary popup, clearing a name
inline const std::string SE_005 = "Ｓ_se_005";  // refused: empty name, unavailable extras tab
inline const std::string SE_006 = "Ｓ_se_006";  // the game starts from name entry
inline const std::string SE_007 = "Ｓ_se_007";  // affection up
inline const std::string SE_008 = "Ｓ_se_008";
inline const std::string SE_009 = "Ｓ_se_009";  // the choices appear
inline const std::string SE_010 = "Ｓ_se_010";  // a choice is clicked
inline const std::string SE_011 = "Ｓ_se_011";
inline const std::string SE_012 = "Ｓ_se_012";
inline const std::string SE_013 = "Ｓ_se_013";  // skinship starts
inline const std::string SE_014 = "Ｓ_se_014";  // a touch hotspot, the ending's final still
inline const std::string SE_015 = "Ｓ_se_015";
inline const std::string SE_016 = "Ｓ_se_016";  // the yes/no box opens
inline const std::string SE_017 = "Ｓ_se_017";  // "Words" button; a save into a slot
inline const std::string SE_018 = "Ｓ_se_018";
inline const std::string SE_019 = "Ｓ_se_019";  // the screen-exchange transition
inline const std::string SE_020 = "Ｓ_se_020";
inline const std::string SE_021 = "Ｓ_se_021";  // an extras section opens; a replay is chosen
inline const std::string SE_WJ_246 = "S_wj_246";  // pointer onto a title entry; a bookmark slides out

inline const std::string FONT_MEIRYO22 = "メイリオ22";

}  // namespace Constants
