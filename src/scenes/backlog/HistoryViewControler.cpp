/*
 * Keeps a window of four consecutive log lines, starting at first_, in the rows. One-line steps
 * rotate the vector and refill only the row that left the window; page steps and the scroll bar
 * refill all four through Fill. LayoutRows follows each of these changes, because a row's place on
 * the screen is its index in the vector.
 */
#include "scenes/backlog/HistoryViewControler.h"

#include <algorithm>

#include "history/BackLogger.h"
#include "scenes/backlog/HistoryWordsParts.h"

namespace Scenes {

int HistoryViewControler::Lines() {
    const History::BackLogger* log = History::BackLogger::GetInstance();
    return log ? log->GetCount() : 0;
}

void HistoryViewControler::Build(Rows& rows) {
    for (int i = 0; i < RowCount; ++i) rows.push_back(std::make_unique<HistoryWordsParts>(owner_));
    const int lines = Lines();
    const int n = std::min(lines, RowCount);
    first_ = lines - n;
    History::BackLogger::EntryList entries;
    if (n > 0) {
        if (const History::BackLogger* log = History::BackLogger::GetInstance()) log->ReadLog(first_, n, entries);
    }
    for (int i = 0; i < static_cast<int>(entries.size()) && i < RowCount; ++i)
        rows[rows.size() - RowCount + static_cast<std::size_t>(i)]->SetEntry(entries[static_cast<std::size_t>(i)].get(),
                                                                             first_ + i);
    LayoutRows(rows);
}

void HistoryViewControler::ShowPrevious(Rows& rows) {
    const int older = std::max(first_ - 1, 0);
    // At the oldest line older equals first_, and nothing moves.
    if (older >= first_ || rows.size() != RowCount) return;
    // The bottom row's object becomes the top row.
    std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
    const History::BackLogger* log = History::BackLogger::GetInstance();
    const auto entry = log ? log->GetLogEntry(older) : nullptr;
    rows.front()->SetEntry(entry.get(), older);
    LayoutRows(rows);
    first_ = older;
}

void HistoryViewControler::ShowNext(Rows& rows) {
    // With 10 lines the highest first line is 6: from 5 the step passes (6 < 6 is false), from 6
    // it is refused (6 < 7).
    if (std::max(Lines() - RowCount, 0) < first_ + 1 || rows.size() != RowCount) return;
    // The top row's object becomes the bottom row.
    std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    const History::BackLogger* log = History::BackLogger::GetInstance();
    const int newest = first_ + RowCount;
    const auto entry = log ? log->GetLogEntry(newest) : nullptr;
    rows.back()->SetEntry(entry.get(), newest);
    LayoutRows(rows);
    first_ += 1;
}

void HistoryViewControler::ShowPreviousPage(Rows& rows) {
    if (Lines() <= RowCount) return;
    const int older = std::max(first_ - RowCount, 0);
    if (older != first_) Fill(rows, older);
}

void HistoryViewControler::ShowNextPage(Rows& rows) {
    const int lines = Lines();
    if (lines <= RowCount) return;
    // The last step may be shorter than a page: with 10 lines and first_ at 4, min(8, 6) gives 6.
    const int newer = std::min(first_ + RowCount, lines - RowCount);
    if (newer != first_) Fill(rows, newer);
}

void HistoryViewControler::ShowFrom(Rows& rows, int value) {
    // Within the log at both ends: a value past either end shows the page at that end.
    Fill(rows, std::max(std::min(value, Lines() - RowCount), 0));
}

void HistoryViewControler::LayoutRows(Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->PlaceAt(static_cast<int>(i));
}

void HistoryViewControler::Fill(Rows& rows, int first) {
    History::BackLogger::EntryList entries;
    if (const History::BackLogger* log = History::BackLogger::GetInstance()) log->ReadLog(first, RowCount, entries);
    // A row beyond the lines read gets null, which clears it, so no old page stays visible.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i]->SetEntry(i < entries.size() ? entries[i].get() : nullptr, first + static_cast<int>(i));
    LayoutRows(rows);
    first_ = first;
}

}  // namespace Scenes
