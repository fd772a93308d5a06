// The backlog's records: pages logged with any text are read back one per page, field for field
// (tabs and line feeds in the voice, speaker and scenario included), the message as one line;
// any page range reads the same pages as a whole read.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "history/BackLogger.h"

namespace {

struct Page {
    std::string message, voice, speaker, scenario;
    int line;
};

bool Same(const History::BackLogger::LogEntry& a, const History::BackLogger::LogEntry& b) {
    return a.voice == b.voice && a.speaker == b.speaker && a.scenario == b.scenario && a.line == b.line &&
           a.message == b.message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    History::BackLogger log;
    std::vector<Page> pages;
    while (in.remaining_bytes() > 0 && pages.size() < 64) {
        Page p;
        p.message = in.ConsumeRandomLengthString(256);
        p.voice = in.ConsumeRandomLengthString(32);
        p.speaker = in.ConsumeRandomLengthString(32);
        p.scenario = in.ConsumeRandomLengthString(32);
        p.line = in.ConsumeIntegral<int>();
        if (p.speaker == History::BackLogger::NAME_PLACEHOLDER) p.speaker += "_";
        log.AddLog(p.message, p.voice, p.speaker, p.scenario, p.line);
        pages.push_back(p);
    }
    const int count = static_cast<int>(pages.size());
    if (log.GetCount() != count || log.GetLength() != static_cast<std::int32_t>(log.Buffer().size())) std::abort();

    History::BackLogger::EntryList all;
    int read = log.ReadLog(0, count, all);
    if (read != static_cast<int>(all.size()) || read > count) std::abort();
    if (log.GetLogEntry(count) != nullptr || log.GetLogEntry(-1) != nullptr) std::abort();
    History::BackLogger::EntryList none;
    if (log.ReadLog(0, count + 1, none) != 0 || !none.empty()) std::abort();
    if (read != count) std::abort();
    for (int i = 0; i < count; ++i) {
        const Page& p = pages[i];
        const History::BackLogger::LogEntry& e = *all[i];
        if (e.voice != p.voice || e.speaker != p.speaker || e.scenario != p.scenario || e.line != p.line) std::abort();
        // One line: the record's own line feed ends it and is its only one.
        if (e.message.empty() || e.message.back() != '\n' || e.message.find('\n') != e.message.size() - 1)
            std::abort();
        if (p.message.find('\n') == std::string::npos && e.message != p.message + "\n") std::abort();
        std::unique_ptr<History::BackLogger::LogEntry> one = log.GetLogEntry(i);
        if (!one || !Same(*one, e)) std::abort();
    }
    if (count > 1) {
        History::BackLogger::EntryList window;
        if (log.ReadLog(1, count - 1, window) != count - 1) std::abort();
        for (int i = 1; i < count; ++i)
            if (!Same(*window[i - 1], *all[i])) std::abort();
    }
    return 0;
}
