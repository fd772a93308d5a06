// The data check that runs before the window opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/CQuarnEngineApp.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"

namespace fs = std::filesystem;

namespace {

// Opening the stream truncates the file, so a second write to the same path replaces it. The
// folder must already exist, because a failed open is not reported here.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Archive(const std::string& key) {
    return rpdpack::Build({{key + "/a.png", {1, 2, 3}}});
}

}  // namespace

TEST(StartupCheck, NamesTheFolderAndWhatIsMissing) {
    std::string pattern = (fs::temp_directory_path() / "hlc-startup-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so from here on pattern holds the real
    // path of a new, empty folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path resource = root / "Resource";
    const std::string folder = *platform::mbcs::FromUtf8(resource.string());
    const std::string engineFolder = folder + "\\";

    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> expected;  // pieces of the message; none: the check passes
    };
    // The cases share one folder and build on each other, so their order matters. The sound.rpd
    // written by the second case is still there for the third and fourth, and the last one deletes
    // it.
    const Case cases[] = {
        {"no resource folder", [] {}, {folder, "がありません"}},
        {"no texture archive",
         [&] {
             fs::create_directories(resource);
             WriteBytes(resource / "sound.rpd", Archive("sound"));
         },
         {folder, "texture.rpd"}},
        {"a texture archive with no readable entry",
         [&] { WriteBytes(resource / "texture.rpd", {0xFF, 0xFF, 0xFF, 0x7F}); },
         {folder, "texture.rpd"}},
        {"both, the archive's name in capitals",
         [&] {
             // The unreadable archive has to go first. On a file system that tells case apart it
             // would otherwise stay beside the capitalised one.
             fs::remove(resource / "texture.rpd");
             WriteBytes(resource / "Texture.RPD", Archive("texture"));
         },
         {}},
        {"no sound archive", [&] { fs::remove(resource / "sound.rpd"); }, {folder, "sound.rpd"}},
    };
    for (const Case& c : cases) {
        c.prepare();
        std::string message = CQuarnEngineApp::CheckResources(engineFolder);
        if (c.expected.empty()) {
            EXPECT_EQ(message, "") << c.what;
            continue;
        }
        for (const std::string& piece : c.expected) {
            EXPECT_NE(message.find(piece), std::string::npos) << c.what << ": " << piece;
        }
        // A complaint has to fit on one line, whichever piece is missing.
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
    }
    fs::remove_all(root);
}
