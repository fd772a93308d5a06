#include "demogen/script_width.h"

#include <algorithm>
#include <sstream>

#include "platform/glyph.h"
#include "platform/mbcs.h"

namespace demogen {

namespace {

// The text boxes' message font and the given name's length limit (the name entry's five letters).
const char* const kMessageFont = "メイリオ22";
const char* const kLongestName = "ＷＷＷＷＷ";
constexpr int kSpacing = -8;

// "メイリオ22" -> face "メイリオ", size 22; a key whose last two or four bytes are no size is all
// face at 22, as the letters read it ("メイリオ22白" keeps its size before the colour).
void SplitKey(const std::string& key, std::string& face, int& size) {
    auto twoDigits = [&](std::size_t at) {
        const char a = key[at], b = key[at + 1];
        return a >= '0' && a <= '9' && b >= '0' && b <= '9' ? (a - '0') * 10 + (b - '0') : 0;
    };
    for (std::size_t tail : {std::size_t{2}, std::size_t{4}}) {
        if (key.size() >= tail) {
            if (int n = twoDigits(key.size() - tail); n != 0) {
                size = n;
                face = key.substr(0, key.size() - tail);
                return;
            }
        }
    }
    face = key;
    size = 22;
}

std::string Attribute(const std::string& tag, const std::string& name) {
    const std::string mark = name + "=\"";
    const std::size_t at = tag.find(mark);
    if (at == std::string::npos) return {};
    const std::size_t end = tag.find('"', at + mark.size());
    return end == std::string::npos ? std::string() : tag.substr(at + mark.size(), end - at - mark.size());
}

// Lays letters out on a pen as the text boxes do, in whatever fonts they come.
class Pen {
public:
    void Add(const std::string& letters, const std::string& fontKey) {
        std::string face;
        int size = 22;
        SplitKey(fontKey, face, size);
        platform::mbcs::ForEachChar(letters, [&](std::size_t pos, std::size_t len) {
            const int cx = platform::glyph::MeasureText(face, size, letters.substr(pos, len)).cx;
            int width = cx + cx / 5;
            if (len == 1) width += cx / 2;
            end_ = std::max(end_, pen_ + width);
            pen_ += width + kSpacing;
        });
    }
    int End() const { return end_; }

private:
    int pen_ = 0;
    int end_ = 0;
};

}  // namespace

int LineWidth(const std::string& letters, const std::string& fontKey) {
    Pen pen;
    pen.Add(letters, fontKey);
    return pen.End();
}

std::vector<std::string> OverwideLines(const std::string& script) {
    std::vector<std::string> problems;
    const TextArea* area = &kDialogueArea;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t comment = platform::mbcs::Find(line, "//");
        if (comment != std::string::npos) line.resize(comment);
        if (line.rfind("＠", 0) == 0) continue;  // the speaker's name plate
        Pen pen;
        std::string font = kMessageFont;
        std::size_t at = 0;
        while (at < line.size()) {
            // '<' and '>' are never trail bytes of CP932, so a plain scan finds the tags.
            if (line[at] == '<') {
                const std::size_t close = line.find('>', at);
                if (close == std::string::npos) break;
                const std::string tag = line.substr(at + 1, close - at - 1);
                const std::string name = tag.substr(0, tag.find(' '));
                if (name == "monologue") area = &kMonologueArea;
                if (name == "mobilephone") area = &kPhoneArea;
                if (name == "/monologue" || name == "/mobilephone") area = &kDialogueArea;
                if (name == "font") font = Attribute(tag, "name").empty() ? kMessageFont : Attribute(tag, "name");
                if (name == "/font") font = kMessageFont;
                at = close + 1;
                continue;
            }
            if (line.compare(at, 6, "%name%") == 0) {
                pen.Add(kLongestName, font);
                at += 6;
                continue;
            }
            const std::size_t len =
                platform::mbcs::IsLeadByte(static_cast<unsigned char>(line[at])) && at + 1 < line.size() ? 2 : 1;
            pen.Add(line.substr(at, len), font);
            at += len;
        }
        if (pen.End() > area->width) {
            problems.push_back("line " + std::to_string(number) + " is " + std::to_string(pen.End()) +
                               " pixels wide; the " + area->window + " holds " + std::to_string(area->width));
        }
    }
    return problems;
}

}  // namespace demogen
