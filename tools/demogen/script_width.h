// How wide the text lines of a script are in the window that shows them, so that the demo's build
// can refuse a line that would run past its window or its backlog row.
#pragma once

#include <string>
#include <vector>

namespace demogen {

// The room a line of each window has, in pixels, from the text's origin to the window's inner
// edge. Dialogue and monologue pages are also shown by the backlog: a dialogue line in its row
// (origin 370, row 117 to 941), a monologue or phone page in the viewer that has the monologue
// panel's room.
struct TextArea {
    const char* window;
    int width;
};
constexpr TextArea kDialogueArea = {"dialogue window and backlog row", 941 - 370};  // the window: 280 to 926
constexpr TextArea kMonologueArea = {"monologue window", 825 - 200};               // up to the page mark
constexpr TextArea kPhoneArea = {"phone window", 652 - 408};                       // up to the page mark

// The width in pixels of a run of letters (CP932) in a font key such as "メイリオ22", as the text
// boxes lay letters out: each letter's picture is its cell plus a fifth (a single-byte letter a half
// more), the pen moves by the picture's width less 8, and the line ends where its last picture does.
int LineWidth(const std::string& cp932Letters, const std::string& fontKey);

// One message per text line of the script (CP932) that is wider than its window's area:
// "line N is W pixels wide; the WINDOW holds A". Tags, comments and speaker lines draw no letters;
// "%name%" counts as the longest given name. The window is the monologue one between
// <monologue> and </monologue>, the phone one between <mobilephone> and </mobilephone>, else
// the dialogue window; <font name="..."> and </font> change the size the letters are measured at.
std::vector<std::string> OverwideLines(const std::string& cp932Script);

}  // namespace demogen
