// Makes every board and owns it in its list, finds an already loaded texture by its name before
// loading a file a second time, and deletes the boards still listed when it is deleted. The
// factories return a new listed board (the manager keeps it; callers hold the pointer until they
// give it back with DestroyBoard), or null (the half-made board deleted) when it cannot be made.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureException.h"
#include "utility/Singleton.h"

namespace Drawing {

class TextureBoardManager : public Utility::Singleton<TextureBoardManager> {
public:
    TextureBoardManager() = default;
    // Deletes every board still listed.
    ~TextureBoardManager() override;

    // An untextured board drawn in its vertex colour.
    TextureBoard* CreateColorBoard(int width, int height);
    // A board showing an archive image: the program's main factory.
    TextureBoard* CreateBoard(int width, int height, const std::string& archivePath);
    // A 156 x 88 save-slot thumbnail from a file on disk.
    TextureBoard* CreateThumbnailBoard(const std::string& diskPath);
    // A board with a blank texture to draw into; null when any size is 0.
    TextureBoard* CreateBlankBoard(int width, int height, int textureWidth, int textureHeight);
    // A board wrapping a device texture (taken over); its recorded size becomes textureWidth x
    // textureHeight. Null for a null texture.
    TextureBoard* CreateBoardFromTexture(int width, int height, int textureWidth, int textureHeight,
                                         platform::gfx::Texture* texture);
    // A 1024 x 576 board holding the picture now on screen.
    TextureBoard* CreateCaptureBoard();
    // Takes the board off the list and deletes it; null does nothing. A board that is not listed
    // is deleted all the same: the caller hands its only handle back.
    void DestroyBoard(TextureBoard* board);
    // Lists a board made elsewhere (boards without a device, in tests), taking it over.
    TextureBoard* Adopt(std::unique_ptr<TextureBoard> board);

    // A share of the texture a listed board already shows under that path (exact byte compare,
    // in creation order), else a newly loaded one. Throws TextureException when it cannot be
    // loaded.
    std::shared_ptr<Texture> GetFileTexture(const std::string& diskPath);
    std::shared_ptr<Texture> GetArchiveTexture(const std::string& archivePath);
    // Throw TextureException on failure.
    std::shared_ptr<Texture> WrapTexture(platform::gfx::Texture* texture);
    std::shared_ptr<Texture> CreateBlankTexture(int width, int height);
    std::shared_ptr<Texture> CreateBackBufferTexture();

    // In creation order.
    const std::list<std::unique_ptr<TextureBoard>>& GetBoards() const { return boards; }

private:
    // The one creation path: a new board that build sets up, listed when build answers true;
    // otherwise the half-made board is deleted and the answer is null (deleted too when build
    // throws, the exception going on).
    template <class Build>
    TextureBoard* Make(Build&& build);
    std::shared_ptr<Texture> FindShared(const std::string& name) const;

    std::list<std::unique_ptr<TextureBoard>> boards;
};

}  // namespace Drawing
