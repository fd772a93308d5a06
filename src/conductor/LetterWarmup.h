// The letters' pictures of the next block, made on the parse-ahead worker. Rasterising a letter
// never seen before is most of what a new page costs the drawing thread; the worker, once it has
// cut the next block, draws the pictures of that block's letters into the glyph module's cache in
// the faces the text boxes draw in, and the page then copies them. What is drawn is the same.
//
// The faces are copied from the boxes on the main thread before the worker starts (the worker
// reads nothing the main thread changes); the main thread stops the warm-up when it wants the
// worker back sooner than it would finish (skipping), so the join never waits for pictures.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace Scenario {

class ElementCollector;
class ScenarioScreen;

class LetterWarmup {
public:
    // The most pictures made for one block: well inside the glyph cache, so that a long block
    // never pushes its own first pictures out before they are drawn.
    static constexpr std::size_t kMaxPictures = 512;

    struct Font {
        std::string face;  // as the letters draw it (the missing-face fallback applied)
        int size = 0;
        bool operator==(const Font&) const = default;
    };

    // Main thread, before the worker starts: the fonts of the screen's boxes, the active box's
    // first, each once; none without a screen.
    void CopyFonts(const ScenarioScreen* screen);
    // Main thread, before the join: the worker stops at its next letter.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }

    // Worker: the pictures of the block's letters ("letter" elements, not line feeds) in every
    // copied font, as the letter command will make them (with a shadow). The number made.
    std::size_t Prepare(const ElementCollector& block);

    const std::vector<Font>& Fonts() const { return fonts_; }

private:
    std::vector<Font> fonts_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace Scenario
