#include "history/BackLogger.h"

#include <cstdio>
#include <cstdlib>

#include "variable/Preference.h"

namespace History {

const std::string BackLogger::NAME_PLACEHOLDER = "%name%";
const std::string BackLogger::HEROINE_SUFFIX = "__heroine__";

namespace {

// Every "\n\n" becomes "\n", scanning left to right without overlap (three in a row become two);
// then every line feed left becomes "<br>". A raw line feed would end the record early, split it
// in two and shift every later record against its scene-back state.
std::string CleanMessage(const std::string& message) {
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '\n') {
            out += message[i];
            continue;
        }
        if (i + 1 < message.size() && message[i + 1] == '\n') ++i;
        out += "<br>";
    }
    return out;
}

// The voice, speaker and scenario fields hold no raw tab or line feed, which would shift the
// record's fields or split it in two. Each is written with an escape byte: the escape itself, a
// tab and a line feed become the escape followed by the escape, 't' and 'n'. The escape (0x10)
// and the two separators are below every CP932 trail byte (0x40 and up), so they are always whole
// characters, and the bytes are escaped and read back one by one, whatever the text holds.
constexpr char kEscape = '\x10';

std::string EscapeField(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        switch (c) {
            case kEscape: out += kEscape; out += kEscape; break;
            case '\t': out += kEscape; out += 't'; break;
            case '\n': out += kEscape; out += 'n'; break;
            default: out += c;
        }
    }
    return out;
}

// The field as it was logged. An escape before anything else (a record not written here) stays.
std::string UnescapeField(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == kEscape && i + 1 < field.size()) {
            const char next = field[i + 1];
            if (next == kEscape || next == 't' || next == 'n') {
                out += next == 't' ? '\t' : next == 'n' ? '\n' : kEscape;
                ++i;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// A decimal number as atoi reads it: optional spaces and sign, then digits; 0 when none.
std::int32_t ParseLine(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 0x80000000LL) value = 0x80000000LL;  // saturate rather than overflow
    }
    if (negative) value = -value;
    if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;
    return static_cast<std::int32_t>(value);
}

}  // namespace

void BackLogger::AddLog(const std::string& message, const std::string& voice, const std::string& speaker,
                        const std::string& scenario, int line) {
    std::string who = speaker;
    if (speaker == NAME_PLACEHOLDER) who = Variable::Preference::GetGivenName() + HEROINE_SUFFIX;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", line);
    ++count_;
    buffer_ += EscapeField(voice);
    buffer_ += '\t';
    buffer_ += EscapeField(who);
    buffer_ += '\t';
    buffer_ += EscapeField(scenario);
    buffer_ += '\t';
    buffer_ += digits;
    buffer_ += '\t';
    buffer_ += CleanMessage(message);
    buffer_ += '\n';
}

int BackLogger::ReadLog(int first, int n, EntryList& out) const {
    if (first < 0 || n < 0) return 0;
    if (static_cast<std::int64_t>(count_) < static_cast<std::int64_t>(first) + n) return 0;
    std::size_t pos = 0;
    for (int skipped = 0; skipped < first && pos < buffer_.size(); ++skipped) {
        std::size_t lf = buffer_.find('\n', pos);
        pos = lf == std::string::npos ? buffer_.size() : lf + 1;
    }
    for (int i = 0; i < n && pos < buffer_.size(); ++i) {
        std::size_t lf = buffer_.find('\n', pos);
        std::size_t end = lf == std::string::npos ? buffer_.size() : lf + 1;
        auto entry = std::make_unique<LogEntry>();
        entry->message = buffer_.substr(pos, end - pos);
        // Only the entries made here are split: splitting one twice would lose its parts.
        Split(*entry);
        out.push_back(std::move(entry));
        pos = end;
    }
    return static_cast<int>(out.size());
}

std::unique_ptr<BackLogger::LogEntry> BackLogger::GetLogEntry(int index) const {
    EntryList list;
    if (ReadLog(index, 1, list) == 0 || list.empty()) return nullptr;
    return std::move(list.front());
}

void BackLogger::Clear() {
    std::string().swap(buffer_);
    count_ = 0;
}

void BackLogger::Split(LogEntry& entry) {
    const std::string& line = entry.message;
    std::size_t tabs[4];
    std::size_t from = 0;
    for (std::size_t& tab : tabs) {
        tab = line.find('\t', from);
        // Fewer than four tabs: not a record of ours; the whole line stays the message.
        if (tab == std::string::npos) return;
        from = tab + 1;
    }
    entry.voice = UnescapeField(line.substr(0, tabs[0]));
    entry.speaker = UnescapeField(line.substr(tabs[0] + 1, tabs[1] - tabs[0] - 1));
    entry.scenario = UnescapeField(line.substr(tabs[1] + 1, tabs[2] - tabs[1] - 1));
    entry.line = ParseLine(line.substr(tabs[2] + 1, tabs[3] - tabs[2] - 1));
    entry.message = line.substr(tabs[3] + 1);
}

}  // namespace History
