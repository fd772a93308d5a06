#include "drawing/TextureBoardManager.h"

#include <algorithm>

#include "drawing/TextureException.h"

namespace Drawing {

TextureBoardManager::~TextureBoardManager() {
    // Deleting a board can drop the last share of a texture; nothing here refers back to the list.
    std::list<TextureBoard*> listed;
    listed.swap(boards);
    for (TextureBoard* board : listed) delete board;
}

TextureBoard* TextureBoardManager::List(TextureBoard* board) {
    boards.push_back(board);
    return board;
}

TextureBoard* TextureBoardManager::CreateColorBoard(int width, int height) {
    TextureBoard* board = new TextureBoard();
    if (!board->CreateQuad(width, height)) {
        delete board;
        return nullptr;
    }
    return List(board);
}

TextureBoard* TextureBoardManager::CreateBoard(int width, int height, const std::string& archivePath) {
    TextureBoard* board = new TextureBoard();
    // Both steps are tried whatever the first gives; the half-made board drops its texture.
    bool quad = board->CreateQuad(width, height);
    bool textured = board->SetTextureFromArchive(archivePath);
    if (!quad || !textured) {
        delete board;
        return nullptr;
    }
    return List(board);
}

TextureBoard* TextureBoardManager::CreateThumbnailBoard(const std::string& diskPath) {
    TextureBoard* board = new TextureBoard();
    if (!board->SetThumbnailFromFile(diskPath)) {
        delete board;
        return nullptr;
    }
    return List(board);
}

TextureBoard* TextureBoardManager::CreateBlankBoard(int width, int height, int textureWidth,
                                                    int textureHeight) {
    if (width == 0 || height == 0 || textureWidth == 0 || textureHeight == 0) return nullptr;
    TextureBoard* board = new TextureBoard();
    if (!board->CreateQuad(width, height) || !board->CreateBlankTexture(textureWidth, textureHeight)) {
        delete board;
        return nullptr;
    }
    return List(board);
}

TextureBoard* TextureBoardManager::CreateBoardFromTexture(int width, int height, int textureWidth,
                                                          int textureHeight,
                                                          platform::gfx::Texture* deviceTexture) {
    if (deviceTexture == nullptr) return nullptr;
    TextureBoard* board = new TextureBoard();
    if (!board->CreateQuad(width, height)) {
        // The board has not taken the texture over: the caller keeps it.
        delete board;
        return nullptr;
    }
    if (!board->SetTextureFromD3DTexture(deviceTexture)) {
        delete board;
        return nullptr;
    }
    board->texture->width = textureWidth;
    board->texture->height = textureHeight;
    return List(board);
}

TextureBoard* TextureBoardManager::CreateCaptureBoard() {
    TextureBoard* board = new TextureBoard();
    if (!board->CreateQuad(1024, 576) || !board->SetTextureFromBackBuffer()) {
        delete board;
        return nullptr;
    }
    return List(board);
}

void TextureBoardManager::DestroyBoard(TextureBoard* board) {
    if (board == nullptr) return;
    boards.remove(board);
    delete board;
}

std::shared_ptr<Texture> TextureBoardManager::FindShared(const std::string& name) const {
    for (TextureBoard* board : boards) {
        if (board->texture && board->texture->name == name) return board->texture;
    }
    return nullptr;
}

std::shared_ptr<Texture> TextureBoardManager::GetFileTexture(const std::string& diskPath) {
    if (std::shared_ptr<Texture> shared = FindShared(diskPath)) return shared;
    auto texture = std::make_shared<Texture>();
    if (!texture->LoadFromFile(diskPath)) throw new TextureException(TextureException::kLoadFailed, diskPath);
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::GetArchiveTexture(const std::string& archivePath) {
    if (std::shared_ptr<Texture> shared = FindShared(archivePath)) return shared;
    auto texture = std::make_shared<Texture>();
    if (!texture->LoadFromArchive(archivePath)) {
        throw new TextureException(TextureException::kLoadFailed, archivePath);
    }
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::WrapTexture(platform::gfx::Texture* deviceTexture) {
    if (deviceTexture == nullptr) throw new TextureException(TextureException::kLoadFailed, "");
    auto texture = std::make_shared<Texture>();
    texture->Wrap(deviceTexture);
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::CreateBlankTexture(int width, int height) {
    auto texture = std::make_shared<Texture>();
    if (!texture->CreateBlank(width, height)) throw new TextureException(TextureException::kLoadFailed, "");
    return texture;
}

std::shared_ptr<Texture> TextureBoardManager::CreateBackBufferTexture() {
    auto texture = std::make_shared<Texture>();
    if (!texture->CreateFromBackBuffer()) {
        throw new TextureException(TextureException::kBackBufferFailed, "");
    }
    return texture;
}

}  // namespace Drawing
