// Thrown (by value) when a texture cannot be made.
#pragma once

#include <string>
#include <utility>

namespace Drawing {

class TextureException {
public:
    static constexpr const char* kLoadFailed = "TextureException: load texture failed.";
    static constexpr const char* kBackBufferFailed = "TextureException: load backbuffer texture failed.";

    TextureException(std::string what, std::string path)
        : message(std::move(what)), fileName(std::move(path)) {}
    virtual ~TextureException() = default;

    std::string message;
    std::string fileName;  // the path; empty for blank, wrapped and captured textures
};

}  // namespace Drawing
