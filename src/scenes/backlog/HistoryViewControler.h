// The backlog screen's paging: which log line the top row shows, and what each paging step
// puts into the four rows. Rows keep their objects; paging refills and reorders them.
#pragma once

#include <memory>
#include <vector>

namespace Scenes {

class HistoryScene;
class HistoryWordsParts;

class HistoryViewControler {
public:
    static constexpr int RowCount = 4;
    using Rows = std::vector<std::unique_ptr<HistoryWordsParts>>;

    explicit HistoryViewControler(HistoryScene* owner, int first = 0) : first_(first), owner_(owner) {}
    virtual ~HistoryViewControler() = default;

    // Appends four new rows and fills them with the newest lines (fewer when the log holds fewer).
    void Build(Rows& rows);
    // One line older / newer; nothing at either end.
    void ShowPrevious(Rows& rows);
    void ShowNext(Rows& rows);
    // Four lines older / newer, stopping at either end; only when the log holds more than four.
    void ShowPreviousPage(Rows& rows);
    void ShowNextPage(Rows& rows);
    // The four lines from value (limited to the log), always refilled.
    void ShowFrom(Rows& rows, int value);
    void LayoutRows(Rows& rows);

    int GetFirst() const { return first_; }

    // The log's line count now; 0 without a log.
    static int Lines();

private:
    // Rows 0..3 get lines first .. first + 3.
    void Fill(Rows& rows, int first);

    int first_;
    HistoryScene* owner_;
};

}  // namespace Scenes
