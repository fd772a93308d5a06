// The textures: creation, texel writes and uploads, read-back and the CPU-side copy.
#include "platform/gfx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gfx_internal.h"

namespace platform::gfx {

namespace {

bool AllOpaque(const std::uint8_t* texels, std::size_t size) {
    for (std::size_t i = 3; i < size; i += 4) {
        if (texels[i] != 255) return false;
    }
    return true;
}

}  // namespace

// ---- textures ----------------------------------------------------------------------------------

Texture::Texture(Device* device, int width, int height)
    : device_(device), width_(width), height_(height), dirtyBottom_(height) {}

Texture::~Texture() {
    if (device_ != nullptr) device_->ForgetTexture(this);
}

std::uint8_t* Texture::Lock(int* pitch) {
    // Quads recorded earlier in this frame still show the old texels: carry them out first. This
    // happens before the texture's lock is taken: the device's lock always comes first (Present
    // holds it while it uploads textures), so the two are never taken in the opposite order.
    if (device_ != nullptr && device_->OnDrawingThread() && recordedRound_ == device_->round_) {
        device_->FlushPending();
    }
    mutex_.lock();
    if (device_ == nullptr || !device_->OnDrawingThread()) writtenElsewhere_ = true;
    HoldTexelsLocked();
    if (pitch != nullptr) *pitch = Pitch();
    return texels_.data();
}

void Texture::HoldTexelsLocked() {
    if (texelsHeld_) return;
    texels_.resize(static_cast<std::size_t>(Pitch()) * static_cast<std::size_t>(height_));
    CopyTexelsLocked(texels_.data());
    texelsHeld_ = true;
}

void Texture::CopyTexelsLocked(std::uint8_t* out) const {
    const std::size_t size = static_cast<std::size_t>(Pitch()) * static_cast<std::size_t>(height_);
    if (texelsHeld_) {
        std::memcpy(out, texels_.data(), size);
        return;
    }
    // Never written: the GL texture was made all zeros.
    if (writes_ == 0 || glName_ == 0 || device_ == nullptr || !device_->OnDrawingThread()) {
        std::memset(out, 0, size);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    device_->gl_->boundTexture = glName_;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out);
}

void Texture::Unlock(int firstRow, int rowCount) {
    // The texels go up when a quad next needs them.
    const std::size_t pitch = static_cast<std::size_t>(Pitch());
    const int top = rowCount < 0 ? 0 : std::clamp(firstRow, 0, height_);
    const int bottom = rowCount < 0 ? height_ : std::clamp(firstRow + rowCount, top, height_);
    if (rowCount < 0) {
        opaque_ = AllOpaque(texels_.data(), texels_.size());
    } else if (opaque_) {
        // Still opaque only when the rows written are; a texture that was not stays so until a
        // whole-texture write finds it opaque (a conservative answer: it is drawn blended).
        opaque_ = AllOpaque(texels_.data() + static_cast<std::size_t>(top) * pitch,
                            static_cast<std::size_t>(bottom - top) * pitch);
    }
    if (!dirty_) {
        dirtyTop_ = top;
        dirtyBottom_ = bottom;
    } else {
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
    dirty_ = true;
    ++version_;
    writes_ = std::min(writes_ + 1, 2);
    mutex_.unlock();
}

std::vector<std::uint8_t> Texture::ReadTexels() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (texelsHeld_) return texels_;
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(Pitch()) * static_cast<std::size_t>(height_));
    CopyTexelsLocked(copy.data());
    return copy;
}

bool Texture::UploadIfDirty() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!dirty_ || glName_ == 0) return uploadedOpaque_;
    if (!texelsHeld_) {
        // Only the GL texture holds them: it has them already.
        dirty_ = false;
        uploadedVersion_ = version_.load();
        return uploadedOpaque_;
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    device_->gl_->boundTexture = glName_;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (dirtyBottom_ > dirtyTop_) {
        const std::size_t offset = static_cast<std::size_t>(dirtyTop_) * static_cast<std::size_t>(Pitch());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, width_, dirtyBottom_ - dirtyTop_, GL_BGRA, GL_UNSIGNED_BYTE,
                        texels_.data() + offset);
    }
    dirty_ = false;
    uploadedVersion_ = version_.load();
    uploadedOpaque_ = opaque_;
    // A picture written once is not written again: the GL texture is its only copy from now on
    // (a picture of the screen's size is 2.4 MB), read back should anything lock or read it.
    if (writes_ <= 1 && !writtenElsewhere_) {
        std::vector<std::uint8_t>().swap(texels_);
        texelsHeld_ = false;
    }
    return uploadedOpaque_;
}

void Device::ForgetTexture(Texture* texture) {
    const bool here = OnDrawingThread();
    // Recorded quads that show it are drawn before it goes.
    if (here && texture->recordedRound_ == round_) FlushPending();
    std::lock_guard<std::mutex> lock(mutex_);
    textures_.erase(std::remove(textures_.begin(), textures_.end(), texture), textures_.end());
    if (!here) {
        // Deleted elsewhere: what the drawing thread has recorded must not reach it.
        deadSerials_.push_back(texture->serial_);
    }
    if (texture->glName_ == 0) return;
    if (here) {
        if (gl_->boundTexture == texture->glName_) gl_->boundTexture = 0;
        glDeleteTextures(1, &texture->glName_);
    } else {
        gl_->orphanedTextures.push_back(texture->glName_);
    }
    texture->glName_ = 0;
}

std::unique_ptr<Texture> Device::CreateTexture(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return nullptr;
    std::unique_ptr<Texture> texture(new Texture(this, width, height));
    glGenTextures(1, &texture->glName_);
    glBindTexture(GL_TEXTURE_2D, texture->glName_);
    gl_->boundTexture = texture->glName_;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    {
        // Every texel starts at zero. The zeros are the allocator's untouched pages, given back
        // at once: no copy of them stays on this side until the texture is first locked.
        const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        std::unique_ptr<void, decltype(&std::free)> zeros(std::calloc(size, 1), &std::free);
        if (!zeros) return nullptr;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, zeros.get());
    }
    if (glGetError() != GL_NO_ERROR) return nullptr;
    texture->dirty_ = false;
    std::lock_guard<std::mutex> lock(mutex_);
    texture->serial_ = nextTextureSerial_++;
    textures_.push_back(texture.get());
    return texture;
}

}  // namespace platform::gfx
