// The glossary: a static table of the words the story's text explains, found by id, listed by the
// kana row of their reading, and marked as seen in the system flags (each id is a system flag:
// 0 not seen, 1 seen in the story, 2 viewed on the glossary screen).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "utility/Singleton.h"

namespace Tips {

class TipsManager : public Utility::Singleton<TipsManager> {
public:
    struct Tip {
        // Kana row of the reading's first sound: 0 あ ... 9 わ, 10 for words in Latin letters.
        int category;
        const char* id;
        const char* reading;
        const char* word;
        const char* label;
        // "<br>" marks its line breaks.
        const char* description;
    };

    static constexpr int CategoryCount = 11;

    // The whole table, in id order.
    static const Tip* Table();
    static std::size_t TableSize();
    // Every id of the table, in its order: the system flags the glossary owns.
    static std::vector<std::string> Ids();

    TipsManager();
    ~TipsManager() override;

    const Tip* FindTip(const std::string& id) const;
    // Appends the rows of one category and sorts the whole vector by reading, in plain byte order
    // of the CP932 text.
    void ListTipsByCategory(std::vector<const Tip*>& out, int category) const;
    static void MarkTipSeen(const std::string& id);

private:
    std::map<std::string, const Tip*> tips_;
};

}  // namespace Tips
