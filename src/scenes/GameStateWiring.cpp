/*
 * Connects the game-state managers to the file, board and sound code through free functions. Each
 * looks up the manager it needs at the time of the call, so it can be handed over before that
 * manager exists. Without it the banner is null, the script read fails and the volumes are
 * dropped.
 */
#include "scenes/GameStateWiring.h"

#include "audio/SoundManager.h"
#include "drawing/BoardHandle.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "io/FileManager.h"
#include "io/MemStdioFile.h"
#include "parts/BoardOps.h"

namespace Scenes::GameStateWiring {

namespace {

// An unlock banner's picture: a board of the picture's own size.
class BannerBoard : public Variable::AchievementManager::BannerBoard {
public:
    explicit BannerBoard(Drawing::TextureBoard* board) : board_(board) {}
    void SetPosition(float x, float y) override {
        // The casts cut toward zero: 10.9 becomes 10 and -0.5 becomes 0.
        Parts::BoardOps::SetPosition(board_.get(), static_cast<int>(x), static_cast<int>(y));
    }
    void SetAlpha(int alpha) override {
        // Clamped before the narrowing cast, which would wrap: 260 stays at 255 instead of
        // becoming 4, and -5 gives 0 instead of 251.
        Parts::BoardOps::SetAlpha(board_.get(), static_cast<std::uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
    }
    void Draw() override { Parts::BoardOps::DrawPlain(board_.get()); }

private:
    Drawing::BoardHandle board_;
};

}  // namespace

std::unique_ptr<Variable::AchievementManager::BannerBoard> MakeBannerBoard(const std::string& texturePath) {
    IO::FileManager* files = IO::FileManager::GetInstance();
    if (!files) return nullptr;
    // The picture is read once: the board takes the size of the image its texture holds.
    Drawing::TextureBoard* board = Parts::BoardOps::Create(0, 0, files->GetPath(IO::FolderKind::Texture) + texturePath);
    if (!board) return nullptr;
    Parts::BoardOps::SetSize(board, board->texture->imageInfo.width, board->texture->imageInfo.height);
    return std::make_unique<BannerBoard>(board);
}

// The already-read record counts a script's lines as the scenario parser reads them.
bool ReadScriptLines(const std::string& scenario, std::vector<std::string>& lines) {
    // Lines are appended, so what the caller already had in the vector stays; when the result is
    // false, the vector is untouched.
    IO::FileManager* files = IO::FileManager::GetInstance();
    if (!files) return false;
    IO::MemStdioFile reader;
    if (!reader.Open(files->GetPath(IO::FolderKind::Scenario) + scenario + ".quarn")) return false;
    std::string line;
    while (reader.ReadString(line)) lines.push_back(line);
    reader.Close();
    return true;
}

void SetChannelVolumes(double bgm, double se, double voice) {
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) {
        sound->SetChannelVolume(Audio::SoundManager::Bgm, bgm);
        sound->SetChannelVolume(Audio::SoundManager::Se, se);
        sound->SetChannelVolume(Audio::SoundManager::Voice, voice);
    }
}

}  // namespace Scenes::GameStateWiring
