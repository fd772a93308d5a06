/*
 * Gives the control tests a temporary game folder with generated textures and sounds, and an
 * engine environment that they step by hand. The folder is built once, on the first request for
 * the program path, and further game trees link to its archives. Set-up opens those archives after
 * graphics and input are ready and starts sound last; tear-down undoes this in reverse. Mouse
 * helpers only post events, and it is the frame step that polls the input, runs the test's update
 * and then moves the clock.
 */
#include "control/ControlFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "audio/SoundFixture.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"

namespace controltest {

std::vector<std::uint8_t> SheetPng(int width, int height) {
    std::vector<std::uint8_t> texels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = SheetTexel(x, y);
            std::uint8_t* p = &texels[(std::size_t(y) * width + x) * 4];
            // Bytes are stored blue, green, red, alpha: 0x80112233 becomes 33 22 11 80.
            p[0] = argb & 0xFF;
            p[1] = (argb >> 8) & 0xFF;
            p[2] = (argb >> 16) & 0xFF;
            p[3] = argb >> 24;
        }
    return *platform::image::EncodePng(texels.data(), width, height, width * 4);
}

namespace {

struct ResourceFolder {
    std::filesystem::path path;
    ResourceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hlc-text-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the path can be taken from the
        // pattern only after the call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
        std::filesystem::create_directories(path / "bin");
        std::filesystem::create_directories(path / "Resource");
        std::vector<rpdpack::Entry> textures;
        for (const Sheet& sheet : kSheets) textures.push_back({sheet.entry, SheetPng(sheet.width, sheet.height)});
        Write("texture.rpd", textures);
        std::vector<rpdpack::Entry> sounds;
        for (const char* key : kSoundEffects) {
            // Entry names use the key in lower case, whatever its spelling in the list.
            sounds.push_back({std::string("sound/se/") + platform::mbcs::ToLowerAscii(key) + ".ogg",
                              soundtest::CachedOgg(1, 8000, 400)});
        }
        Write("sound.rpd", sounds);
    }
    void Write(const char* name, const std::vector<rpdpack::Entry>& entries) const {
        std::vector<std::uint8_t> image = rpdpack::Build(entries);
        std::ofstream out(path / "Resource" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    ~ResourceFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::string& ProgramPath() {
    // Built on the first call, shared by every later caller and removed when the process exits.
    // The program path names a file that is never written; only its place beside the Resource
    // folder matters.
    static ResourceFolder folder;
    static const std::string program = *platform::mbcs::FromUtf8(folder.path.string()) + "/bin/HLC";
    return program;
}

// Returns an empty path if the folder cannot be made. Nothing here deletes the tree, so that is
// left to the caller; remove_all takes away the links and not the shared archives.
std::filesystem::path MakeGameTree(const std::string& prefix, std::initializer_list<const char*> sharedArchives) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "Resource");
    // Asking for the program path also makes sure the archives exist before they are linked. Two
    // parent steps take off "HLC" and then "bin".
    const std::filesystem::path shared =
        std::filesystem::path(*platform::mbcs::ToUtf8(ProgramPath())).parent_path().parent_path();
    for (const char* name : sharedArchives)
        std::filesystem::create_symlink(shared / "Resource" / name, folder / "Resource" / name);
    return folder;
}

void ControlTest::SetUp() {
    GlFixture::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so it has to be
    // checked here.
    if (IsSkipped() || HasFatalFailure()) return;
    platform::input::Reset();
    input = new Input::InputManager();
    input->Initialize();
    cursor = new Input::MouseDecorater();
    files = std::make_unique<IO::FileManager>(ProgramPath());
    archives = std::make_unique<IO::PackedFileManager>();
    archives->Load(files->GetPath(IO::FolderKind::Resource));
    testSheet = Parts::Resources::TextureFolder() + "Test\\sheet.png";

    // The manual device and timers must be in place before the sound manager initialises, and they
    // outlive it in tear-down.
    soundDevice = std::make_unique<platform::audio::ScopedManualDevice>(8000);
    soundTimers = std::make_unique<platform::ScopedManualTimers>();
    soundManager = std::make_unique<Audio::SoundManager>();
    soundManager->Initialize();
}

void ControlTest::TearDown() {
    soundManager.reset();
    soundTimers.reset();
    soundDevice.reset();
    archives.reset();
    files.reset();
    delete cursor;
    cursor = nullptr;
    delete input;
    input = nullptr;
    platform::input::Reset();
    GlFixture::TearDown();
}

void ControlTest::Click() {
    platform::input::ButtonEvent(platform::input::Button::Left, true);
    platform::input::ButtonEvent(platform::input::Button::Left, false);
}

void ControlTest::RightClick() {
    platform::input::ButtonEvent(platform::input::Button::Right, true);
    platform::input::ButtonEvent(platform::input::Button::Right, false);
}

void ControlTest::Frame(const std::function<void()>& update) {
    // The previous frame's window closes; the input ticker polls again before this update.
    input->Poll();
    input->BeginFrame();
    // The wheel is sent between BeginFrame and the second poll so that it counts for this update,
    // and is cleared so that it counts once.
    if (pendingWheel != 0) platform::input::WheelEvent(pendingWheel);
    pendingWheel = 0;
    input->Poll();
    cursor->ResetToArrow();
    update();
    clock.Advance(kTick);
}

bool ControlTest::SoundPlaying(const std::string& key) {
    // The lock is held for as long as the sound pointer is used.
    Audio::SoundManager::Locked held = soundManager->Lock();
    Audio::Sound* sound = held.FindSound(Audio::SoundManager::Se, key);
    return sound && sound->GetBuffer()->IsPlaying();
}

std::uint32_t ControlTest::SoundPosition(const std::string& key) {
    Audio::SoundManager::Locked held = soundManager->Lock();
    Audio::Sound* sound = held.FindSound(Audio::SoundManager::Se, key);
    // A sound that is not found gives 0xFFFFFFFF, which keeps it apart from one standing at
    // position 0.
    return sound ? sound->GetBuffer()->GetPosition() : 0xFFFFFFFFu;
}

}  // namespace controltest
