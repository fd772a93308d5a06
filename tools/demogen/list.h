// The list files that drive the generator: one resource per line,
//
//     KIND PATH [KEY=VALUE | FLAG] ...
//
// Fields are separated by blanks; a value may be put in double quotes to hold blanks (inside
// quotes, a backslash before a quote or a backslash stands for that character). A field that starts with "#" begins a
// comment that runs to the end of the line. See demo/README.md for the kinds.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace demogen {

// A mistake in a list file, or a resource that cannot be made; the message names the place.
struct ListError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Size {
    int w = 0;
    int h = 0;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    std::string label;
};

// The first folder of a resource path names where it goes: an archive of the resource folder,
// the loose movie folder, or the setup launcher's loose pictures.
enum class Place { Texture, Object, Scenario, Sound, Movie, Launcher };

struct Item {
    std::string where;  // "file:line", for messages
    std::string kind;
    std::string path;     // as written, with "/" between folders (UTF-8)
    std::string outPath;  // relative to the output tree: the first folder's canonical name + rest
    Place place = Place::Texture;
    std::vector<std::pair<std::string, std::string>> fields;  // in order; a flag has no '='
    std::vector<std::string> flags;

    // Typed access to the fields; every access marks the key as known, and CheckAllUsed()
    // refuses keys no access asked for, so a misspelt key is an error, not a silent default.
    bool Has(const std::string& key) const;
    std::string Text(const std::string& key, const std::string& fallback) const;
    double Number(const std::string& key, double fallback, double min, double max) const;
    int Integer(const std::string& key, int fallback, int min, int max) const;
    Size SizeOf(const std::string& key, int max) const;  // "WxH"; required
    std::vector<double> Numbers(const std::string& key, const std::vector<double>& fallback) const;
    std::vector<std::string> All(const std::string& key) const;  // every value of a repeated key
    bool Flag(const std::string& name) const;
    void CheckAllUsed() const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    const std::string* Find(const std::string& key) const;
    mutable std::vector<std::string> used_;
};

// The canonical folder name of a place, as it appears in the output tree: "texture",
// "object", "scenario", "sound" (the archive keys), "Movie" and "Launcher".
const char* PlaceFolder(Place p);

// Splits one line into fields; throws ListError (with where) for an unclosed quote.
std::vector<std::string> SplitFields(const std::string& line, const std::string& where);

// Checks and normalises a resource path ("\\" or "/" between folders; the first folder is one
// of Texture, Object, Scenario, Sound, Movie, Launcher in any case). Refuses empty, absolute and ".."
// parts, so nothing is ever written outside the output tree.
void ResolvePath(Item& item);

// A path relative to the demo folder for sources (from=...), with the same refusals.
std::string CheckedSourcePath(const Item& item, const std::string& path);

// Reads one list file (UTF-8).
std::vector<Item> ReadListFile(const std::string& file, const std::string& displayName);

}  // namespace demogen
