// A fixture over the demo game the build installs (HLC_GAME_DIR): its folders and archives opened
// as the program opens them, for tests that check what the demo content holds. Base is the test
// base to build on (a plain test, or the GL fixture for tests that make boards).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/mbcs.h"

namespace testsupport {

template <class Base = ::testing::Test>
class DemoGameTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        ASSERT_TRUE(std::filesystem::exists(std::string(HLC_GAME_DIR) + "/Resource/texture.rpd"));
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        archives = std::make_unique<IO::PackedFileManager>();
        archives->Load(files->GetPath(IO::FolderKind::Resource));
    }
    void TearDown() override {
        archives.reset();
        files.reset();
        Base::TearDown();
    }

    std::unique_ptr<IO::FileManager> files;
    std::unique_ptr<IO::PackedFileManager> archives;
};

}  // namespace testsupport
