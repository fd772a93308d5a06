// Drawing tests of the screen objects: the real drawing path (gltest::GlFixture) plus a resource
// folder whose archives hold sheets and description files generated in the test.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "io/io_test_support.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "support/gl_fixture.h"

namespace objectstest {

// A rectangle x, y, w, h of a sheet in one colour, 0xAARRGGBB.
struct Paint {
    int x, y, w, h;
    std::uint32_t colour;
};

class ObjectsGlTest : public gltest::GlFixture {
protected:
    void SetUp() override {
        gltest::GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        files = std::make_unique<IO::FileManager>(dir.Engine() + "/bin/HLC");
        archives = std::make_unique<IO::PackedFileManager>();
    }
    void TearDown() override {
        archives.reset();
        files.reset();
        gltest::GlFixture::TearDown();
    }

    // An archive entry below the resource folder, e.g. "Texture\\Character\\a.png"; the archive
    // of its first folder is rebuilt and every archive reopened.
    void AddEntry(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::string entry = platform::mbcs::ToLowerAscii(platform::mbcs::BackslashToSlash(path));
        const std::string key = entry.substr(0, entry.find('/'));
        archivesByKey[key][entry] = bytes;
        std::vector<rpdpack::Entry> list;
        for (auto& [name, data] : archivesByKey[key]) list.push_back({name, data});
        dir.Write("Resource/" + key + ".rpd", rpdpack::Build(list));
        archives->Load(files->GetPath(IO::FolderKind::Resource));
    }

    // A PNG of w x h whose pixel (x, y) is colour(x, y) (0xAARRGGBB).
    static std::vector<std::uint8_t> Png(int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint32_t c = colour(x, y);
                std::uint8_t* t = &texels[(static_cast<std::size_t>(y) * w + x) * 4];
                t[0] = c & 0xFF;
                t[1] = (c >> 8) & 0xFF;
                t[2] = (c >> 16) & 0xFF;
                t[3] = (c >> 24) & 0xFF;
            }
        return *platform::image::EncodePng(texels.data(), w, h, w * 4);
    }

    // A sheet painted by rectangles; the rest transparent.
    static std::vector<std::uint8_t> Sheet(int w, int h, const std::vector<Paint>& paints) {
        return Png(w, h, [&](int x, int y) {
            std::uint32_t c = 0;
            for (const Paint& p : paints)
                if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h) c = p.colour;
            return c;
        });
    }

    iotest::TempDir dir;
    std::unique_ptr<IO::FileManager> files;
    std::unique_ptr<IO::PackedFileManager> archives;

private:
    std::map<std::string, std::map<std::string, std::vector<std::uint8_t>>> archivesByKey;
};

}  // namespace objectstest
