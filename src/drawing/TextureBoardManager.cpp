/*
 * Builds boards, keeps them in creation order and hands out shared textures. Each factory passes
 * its setup steps to Make, which lists the board through Adopt only if they succeed. During setup
 * the board calls back into this manager for its texture, so the lookup in FindShared sees earlier
 * boards but not the one being made. The list owns the boards while textures are owned by the
 * shares boards hold, so there is no separate texture cache to keep in step.
 */
#include "drawing/TextureBoardManager.h"

#include <algorithm>

#include "drawing/TextureException.h"
#include "platform/geometry.h"

namespace Drawing {

using platform::kScreenSize;

TextureBoardManager::~TextureBoardManager() {
    // Deleting a board can drop the last share of a texture; nothing here refers back to the list.
    std::list<std::unique_ptr<TextureBoard>> listed;
    // The swap empties the member before the first board is deleted, so the list being cleared is
    // a local one.
    listed.swap(boards);
    listed.clear();
}

template <class Build>
TextureBoard* TextureBoardManager::Make(Build&& build) {
    // The unique_ptr holds the board until Adopt takes it, which is what deletes it when build
    // answers false or throws.
    auto board = std::make_unique<TextureBoard>();
    if (!build(*board)) return nullptr;
    return Adopt(std::move(board));
}

TextureBoard* TextureBoardManager::Adopt(std::unique_ptr<TextureBoard> board) {
    if (board == nullptr) return nullptr;
    boards.push_back(std::move(board));
    // Points at the board itself, not at the list entry, so it stays valid while other boards are
    // added or removed, until DestroyBoard or the manager's end.
    return boards.back().get();
}

TextureBoard* TextureBoardManager::CreateColorBoard(int width, int height) {
    return Make([&](TextureBoard& board) { return board.CreateQuad(width, height); });
}

TextureBoard* TextureBoardManager::CreateBoard(int width, int height, const std::string& archivePath) {
    return Make([&](TextureBoard& board) {
        // Both steps are tried whatever the first gives; the half-made board drops its texture.
        bool quad = board.CreateQuad(width, height);
        // Kept as a separate statement: joined to the line above with &&, it would be skipped when
        // the quad fails.
        bool textured = board.SetTextureFromArchive(archivePath);
        return quad && textured;
    });
}

TextureBoard* TextureBoardManager::CreateThumbnailBoard(const std::string& diskPath) {
    return Make([&](TextureBoard& board) { return board.SetThumbnailFromFile(diskPath); });
}

TextureBoard* TextureBoardManager::CreateBlankBoard(int width, int height, int textureWidth,
                                                    int textureHeight) {
    if (width == 0 || height == 0 || textureWidth == 0 || textureHeight == 0) return nullptr;
    return Make([&](TextureBoard& board) {
        // The && matters here: no texture is made for a board that got no quad.
        return board.CreateQuad(width, height) && board.CreateBlankTexture(textureWidth, textureHeight);
    });
}

TextureBoard* TextureBoardManager::CreateBoardFromTexture(int width, int height, int textureWidth,
                                                          int textureHeight,
                                                          platform::gfx::Texture* deviceTexture) {
    if (deviceTexture == nullptr) return nullptr;
    return Make([&](TextureBoard& board) {
        // Without a quad the board has not taken the texture over: the caller keeps it.
        if (!board.CreateQuad(width, height) || !board.SetTextureFromD3DTexture(deviceTexture)) return false;
        // Wrap leaves the recorded size at 0, and with a size of 0 the source rectangle setters do
        // nothing. Recording it here makes them work; the device texture itself is not resized.
        board.texture->width = textureWidth;
        board.texture->height = textureHeight;
        return true;
    });
}

TextureBoard* TextureBoardManager::CreateCaptureBoard() {
    return Make([](TextureBoard& board) {
        // A new board has no texture yet, so SetTextureFromBackBuffer really captures instead of
        // keeping an old picture.
        return board.CreateQuad(kScreenSize.width, kScreenSize.height) && board.SetTextureFromBackBuffer();
    });
}

void TextureBoardManager::DestroyBoard(TextureBoard* board) {
    if (board == nullptr) return;
    auto listed = std::find_if(boards.begin(), boards.end(),
                               [board](const std::unique_ptr<TextureBoard>& b) { return b.get() == board; });
    // A pointer not found in the list is still deleted, so it must come from new and have no other
    // owner. Passing a board that was already destroyed would delete it twice.
    if (listed == boards.end()) {
        std::unique_ptr<TextureBoard> unlisted(board);
        return;
    }
    // Off the list before it is deleted, so nothing finds it half-deleted.
    std::unique_ptr<TextureBoard> owned = std::move(*listed);
    // Erases the emptied entry; the board itself is deleted afterwards, when owned goes out of
    // scope.
    boards.erase(listed);
}

// Searches only the textures of listed boards, so a texture held by nothing but a loose share is
// not found and its file is loaded again. Boards without a texture are skipped.
std::shared_ptr<Texture> TextureBoardManager::FindShared(const std::string& name) const {
    for (const std::unique_ptr<TextureBoard>& board : boards) {
        if (board->texture && board->texture->name == name) return board->texture;
    }
    return nullptr;
}

std::shared_ptr<Texture> TextureBoardManager::GetFileTexture(const std::string& diskPath) {
    // While a listed board shows this path, the file is not read again, even if it has changed on
    // disk.
    if (std::shared_ptr<Texture> shared = FindShared(diskPath)) return shared;
    auto texture = std::make_shared<Texture>();
    if (!texture->LoadFromFile(diskPath)) throw TextureException(TextureException::kLoadFailed, diskPath);
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::GetArchiveTexture(const std::string& archivePath) {
    if (std::shared_ptr<Texture> shared = FindShared(archivePath)) return shared;
    auto texture = std::make_shared<Texture>();
    if (!texture->LoadFromArchive(archivePath)) {
        throw TextureException(TextureException::kLoadFailed, archivePath);
    }
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::WrapTexture(platform::gfx::Texture* deviceTexture) {
    if (deviceTexture == nullptr) throw TextureException(TextureException::kLoadFailed, "");
    auto texture = std::make_shared<Texture>();
    // From here the device texture belongs to the new Texture and is freed with its last share, so
    // the caller must not release it.
    texture->Wrap(deviceTexture);
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::CreateBlankTexture(int width, int height) {
    auto texture = std::make_shared<Texture>();
    if (!texture->CreateBlank(width, height)) throw TextureException(TextureException::kLoadFailed, "");
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::CreateBackBufferTexture() {
    auto texture = std::make_shared<Texture>();
    if (!texture->CreateFromBackBuffer()) {
        throw TextureException(TextureException::kBackBufferFailed, "");
    }
    return texture;
}

}  // namespace Drawing
