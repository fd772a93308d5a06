// Boards for logic tests that need no device: a board manager and boards with a vertex (size,
// colour, alpha) but no texture, listed in the manager as its factories would list them.
#pragma once

#include <memory>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"

struct LogicBoards {
    std::unique_ptr<Drawing::TextureBoardManager> manager = std::make_unique<Drawing::TextureBoardManager>();

    Drawing::TextureBoard* Make(int width = 16, int height = 16, std::uint8_t alpha = 255) {
        auto b = std::make_unique<Drawing::TextureBoard>();
        b->vertex = std::make_unique<Drawing::Vertex>();
        b->vertex->width = width;
        b->vertex->height = height;
        b->vertex->alpha = alpha;
        return manager->Adopt(std::move(b));
    }
};
