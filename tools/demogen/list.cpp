/*
 * Turns the text of a list file into Item records and gives checked, typed access to their fields.
 * ReadListFile takes a line at a time through SplitFields, sorts the pieces into kind, path,
 * fields and flags, then has ResolvePath set the place and output path. Values stay as text until
 * an accessor parses them. The accessors share used_, a record of names asked for, which
 * CheckAllUsed compares with what the line held, so it must run after the last read. Mistakes
 * surface as ListError with the place in front.
 */
#include "demogen/list.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace demogen {

namespace {

// Changes ASCII letters only, so the bytes of UTF-8 characters pass through untouched.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Keeps empty parts: "a,,b" gives three, and an empty string gives one empty part. CheckedParts
// and Numbers rely on this to refuse doubled or trailing separators.
std::vector<std::string> SplitOn(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text such as "12px", and errno catches values out of range;
    // isfinite is needed because strtod also accepts "inf" and "nan".
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
    double d;
    // Goes through double, so "1e3" is accepted as 1000 while "2.5" is refused. The bounds keep
    // the cast within a 32-bit int.
    if (!ParseDouble(s, d) || d != std::floor(d) || d < -1e9 || d > 1e9) return false;
    out = static_cast<int>(d);
    return true;
}

// Splits a path on "/" (after "\\" became "/") and refuses what could leave the tree.
std::vector<std::string> CheckedParts(const Item& item, std::string path, const char* what) {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() == '/') item.Fail(std::string(what) + " must be a relative path: " + path);
    std::vector<std::string> parts = SplitOn(path, '/');
    for (const std::string& p : parts) {
        // Compares whole parts, so "a..b" passes while "a/../b" and a trailing "/" do not.
        if (p.empty() || p == "." || p == "..")
            item.Fail(std::string(what) + " may not hold empty, \".\" or \"..\" parts: " + path);
        if (p.find('\0') != std::string::npos) item.Fail(std::string(what) + " holds a zero byte");
    }
    return parts;
}

}  // namespace

const char* PlaceFolder(Place p) {
    switch (p) {
        case Place::Texture: return "texture";
        case Place::Object: return "object";
        case Place::Scenario: return "scenario";
        case Place::Sound: return "sound";
        case Place::Movie: return "Movie";
        case Place::Launcher: return "Launcher";
    }
    return "";
}

void Item::Fail(const std::string& message) const { throw ListError(where + ": " + kind + " " + path + ": " + message); }

// Marks the key before searching, so an optional key that is absent still counts as known. A
// repeated key fails here rather than letting one value win. The pointer refers into fields and
// holds only while that vector is unchanged.
const std::string* Item::Find(const std::string& key) const {
    used_.push_back(key);
    const std::string* found = nullptr;
    for (const auto& [k, v] : fields) {
        if (k == key) {
            if (found) Fail("\"" + key + "\" given twice");
            found = &v;
        }
    }
    return found;
}

// Does not mark the key as used: a key tested only here is still refused by CheckAllUsed unless
// another accessor reads it.
bool Item::Has(const std::string& key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return true;
    return false;
}

std::string Item::Text(const std::string& key, const std::string& fallback) const {
    const std::string* v = Find(key);
    return v ? *v : fallback;
}

double Item::Number(const std::string& key, double fallback, double min, double max) const {
    const std::string* v = Find(key);
    // The fallback is returned as it is, without the range check, so it may lie outside min to max
    // as a "not given" value.
    if (!v) return fallback;
    double d;
    if (!ParseDouble(*v, d)) Fail(key + "=" + *v + " is not a number");
    if (d < min || d > max) {
        std::ostringstream m;
        m << key << "=" << *v << " lies outside " << min << " to " << max;
        Fail(m.str());
    }
    return d;
}

int Item::Integer(const std::string& key, int fallback, int min, int max) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    int i;
    if (!ParseInt(*v, i)) Fail(key + "=" + *v + " is not a whole number");
    if (i < min || i > max) Fail(key + "=" + *v + " lies outside " + std::to_string(min) + " to " + std::to_string(max));
    return i;
}

Size Item::SizeOf(const std::string& key, int max) const {
    const std::string* v = Find(key);
    if (!v) Fail("needs " + key + "=WxH");
    // Lowering first lets "64X32" work like "64x32"; "64x32x1" splits into three parts and is
    // refused below.
    std::vector<std::string> p = SplitOn(Lower(*v), 'x');
    Size s;
    if (p.size() != 2 || !ParseInt(p[0], s.w) || !ParseInt(p[1], s.h)) Fail(key + "=" + *v + " is not WxH");
    if (s.w < 1 || s.h < 1 || s.w > max || s.h > max)
        Fail(key + "=" + *v + ": each side must lie in 1 to " + std::to_string(max));
    return s;
}

// A key given with an empty value fails, since its single empty part is no number; only an absent
// key yields the fallback.
std::vector<double> Item::Numbers(const std::string& key, const std::vector<double>& fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    std::vector<double> out;
    for (const std::string& p : SplitOn(*v, ',')) {
        double d;
        if (!ParseDouble(p, d)) Fail(key + "=" + *v + " is not a list of numbers");
        out.push_back(d);
    }
    return out;
}

// Searches fields itself because Find would refuse the repeats that are wanted here.
std::vector<std::string> Item::All(const std::string& key) const {
    used_.push_back(key);
    std::vector<std::string> out;
    for (const auto& [k, v] : fields)
        if (k == key) out.push_back(v);
    return out;
}

bool Item::Flag(const std::string& name) const {
    // The prefix keeps flags apart from keys in used_, so asking for a key does not make a flag of
    // the same name known.
    used_.push_back("flag:" + name);
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

void Item::CheckAllUsed() const {
    for (const auto& [k, v] : fields)
        if (std::find(used_.begin(), used_.end(), k) == used_.end()) Fail("unknown key \"" + k + "\"");
    for (const std::string& f : flags)
        if (std::find(used_.begin(), used_.end(), "flag:" + f) == used_.end()) Fail("unknown flag \"" + f + "\"");
}

// Quotes may open and close inside a field: text="a b" becomes the one field text=a b. Blanks end
// a field only outside quotes.
std::vector<std::string> SplitFields(const std::string& line, const std::string& where) {
    std::vector<std::string> fields;
    std::string cur;
    bool inField = false, inQuote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuote) {
            // Any other backslash stays as written, so "a\b" keeps its backslash.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                cur += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inField) fields.push_back(cur);
            cur.clear();
            inField = false;
            continue;
        }
        // Only a "#" at the start of a field begins a comment; "a#b" is kept whole.
        if (!inField && c == '#') break;
        // Set apart from cur so that a pair of quotes with nothing between them still yields an
        // empty field.
        inField = true;
        if (c == '"') {
            inQuote = true;
        } else {
            cur += c;
        }
    }
    if (inQuote) throw ListError(where + ": unclosed quote");
    if (inField) fields.push_back(cur);
    return fields;
}

void ResolvePath(Item& item) {
    std::vector<std::string> parts = CheckedParts(item, item.path, "the resource path");
    static const std::pair<const char*, Place> kPlaces[] = {
        {"texture", Place::Texture}, {"object", Place::Object}, {"scenario", Place::Scenario},
        {"sound", Place::Sound},     {"movie", Place::Movie},   {"launcher", Place::Launcher},
    };
    std::string first = Lower(parts[0]);
    bool known = false;
    for (const auto& [name, place] : kPlaces) {
        if (first == name) {
            item.place = place;
            known = true;
        }
    }
    if (!known) item.Fail("the first folder must be Texture, Object, Scenario, Sound, Movie or Launcher");
    if (parts.size() < 2) item.Fail("the path names a folder, not a file");
    std::string out = PlaceFolder(item.place);
    for (std::size_t i = 1; i < parts.size(); ++i) out += "/" + parts[i];
    item.outPath = out;
    std::string norm = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) norm += "/" + parts[i];
    item.path = norm;
}

// Checks the form of the path only; whether the file exists is not looked at.
std::string CheckedSourcePath(const Item& item, const std::string& path) {
    std::vector<std::string> parts = CheckedParts(item, path, "from=");
    std::string out = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) out += "/" + parts[i];
    return out;
}

std::vector<Item> ReadListFile(const std::string& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ListError(displayName + ": cannot be read");
    std::vector<Item> items;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // A UTF-8 byte order mark would otherwise become part of the first field.
        if (n == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        std::string where = displayName + ":" + std::to_string(n);
        std::vector<std::string> f = SplitFields(line, where);
        // Blank and comment lines yield no item but still count in n, so reported line numbers
        // match the file.
        if (f.empty()) continue;
        if (f.size() < 2) throw ListError(where + ": a line needs a kind and a path");
        Item item;
        item.where = where;
        item.kind = f[0];
        item.path = f[1];
        for (std::size_t i = 2; i < f.size(); ++i) {
            // Splits at the first "=", so "text=a=b" has the value "a=b". Quotes are already gone,
            // so a quoted piece holding "=" is a field too.
            std::size_t eq = f[i].find('=');
            if (eq == std::string::npos) {
                item.flags.push_back(f[i]);
            } else {
                if (eq == 0) throw ListError(where + ": a field without a key: " + f[i]);
                item.fields.emplace_back(f[i].substr(0, eq), f[i].substr(eq + 1));
            }
        }
        // Comes after where, kind and path are set, because Fail builds its message from them.
        ResolvePath(item);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace demogen
