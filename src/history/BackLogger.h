// The backlog: the text of every page seen in this playthrough, one record per page appended to
// one buffer, so that the backlog screen can page through it, replay a page's voice and jump back
// to the page's scene-back state (record i belongs to scene-back state i). Memory only.
//
// A record is: voice TAB speaker TAB scenario TAB line TAB message LF. Voice, speaker and scenario
// are written with their tabs and line feeds escaped (byte 0x10 before 't', 'n' or itself) and
// read back as they were given; the message keeps its tabs and has its line feeds as "<br>".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utility/Singleton.h"

namespace History {

class BackLogger : public Utility::Singleton<BackLogger> {
public:
    struct LogEntry {
        std::string voice;
        std::string message;  // ends with the record's line feed
        std::string speaker;
        std::int32_t line = 0;
        std::string scenario;
    };
    using EntryList = std::vector<std::unique_ptr<LogEntry>>;

    // The speaker a dialogue box gives for the heroine; logged as her given name + HEROINE_SUFFIX.
    static const std::string NAME_PLACEHOLDER;
    static const std::string HEROINE_SUFFIX;

    BackLogger() = default;

    void AddLog(const std::string& message, const std::string& voice, const std::string& speaker,
                const std::string& scenario, int line);
    // Appends records first .. first + n - 1 to out, split into their parts; returns the number
    // of entries in out. 0 and nothing added when the log does not hold the whole range.
    int ReadLog(int first, int n, EntryList& out) const;
    // One record, or null past the end.
    std::unique_ptr<LogEntry> GetLogEntry(int index) const;
    // Releases the text; used when a slot is loaded and when the calendar and title screens load.
    void Clear();

    int GetCount() const { return count_; }
    std::int32_t GetLength() const { return static_cast<std::int32_t>(buffer_.size()); }
    // All records back to back.
    const std::string& Buffer() const { return buffer_; }

private:
    static void Split(LogEntry& entry);

    std::string buffer_;
    int count_ = 0;
};

}  // namespace History
