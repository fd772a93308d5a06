// The demo game's sheets hold every cell the message windows cut: each piece, button look and
// the phone picture shows drawn texels of its sheet, none of the sheet's empty ground.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "control/Button.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/BoardImages.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "support/demo_game.h"
#include "support/gl_fixture.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/HistoryMonologueTextBox.h"
#include "textbox/MobilePhoneTextBox.h"
#include "textbox/MonologueTextBox.h"

namespace {

// Compares the rectangles the windows cut with the alpha of the decoded sheets. Nothing is drawn
// here: the rectangles are taken from the built windows, and the sheets are read again through the
// archive by the name of each board's texture.
class DemoWindowSheets : public testsupport::DemoGameTest<gltest::GlFixture> {
protected:
    // Decodes a sheet on first use and keeps it, since many pieces cut the same one. Null means
    // that the file could not be read or decoded; such a failure is not remembered.
    const platform::image::Image* Sheet(const std::string& path) {
        auto it = sheets.find(path);
        if (it != sheets.end()) return &it->second;
        std::vector<std::uint8_t> bytes;
        if (!archives->ReadFile(path, bytes)) return nullptr;
        std::optional<platform::image::Image> image = platform::image::Decode(bytes.data(), bytes.size());
        if (!image) return nullptr;
        // The returned pointer stays valid while later sheets are added, because a std::map does
        // not move its elements.
        return &sheets.emplace(path, std::move(*image)).first->second;
    }

    // Every texel of the rectangle is drawn (the sheets' ground is transparent).
    void ExpectDrawn(const Drawing::TextureBoard* board, int x, int y, int w, int h, const std::string& what) {
        SCOPED_TRACE(what + " (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + " x " +
                     std::to_string(h) + ")");
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->texture);
        const platform::image::Image* sheet = Sheet(board->texture->name);
        ASSERT_NE(sheet, nullptr);
        // The size and the far edges are asserted before the loop, so that it does not read beyond
        // the decoded texels. An assertion that fails leaves just this helper, and the caller goes
        // on to the next piece.
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        ASSERT_LE(x + w, sheet->width);
        ASSERT_LE(y + h, sheet->height);
        int empty = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (sheet->texels[(static_cast<std::size_t>(j) * sheet->width + i) * 4 + 3] == 0) ++empty;
        EXPECT_EQ(empty, 0);
    }

    // A button look: the rectangle from the board's top-left texture corner and its size.
    void ExpectDrawnLook(const Drawing::TextureBoard* board, const std::string& what) {
        ASSERT_NE(board, nullptr) << what;
        ASSERT_NE(board->vertex, nullptr) << what;
        ASSERT_TRUE(board->texture) << what;
        // Vertex 2 carries the top-left texture corner. The 0.5 rounds to the nearest texel: a
        // corner at 50 that comes back as 49.9999 would otherwise be truncated to 49.
        const auto& topLeft = board->vertex->vertices[2];
        const int x = static_cast<int>(topLeft.u * static_cast<float>(board->texture->width) + 0.5f);
        const int y = static_cast<int>(topLeft.v * static_cast<float>(board->texture->height) + 0.5f);
        ExpectDrawn(board, x, y, board->vertex->width, board->vertex->height, what);
    }

    void ExpectWindowDrawn(const Parts::TextBox& box, const std::string& name) {
        int n = 0;
        for (const auto& piece : box.GetWindowPieces()) {
            ++n;
            // FrameAt(0) stands for the whole piece only if there is a single frame, so the count
            // is asserted first.
            ASSERT_EQ(piece->FrameCount(), 1u);
            const Parts::BoardImages::FrameInfo& f = piece->FrameAt(0);
            ExpectDrawn(piece->GetBoard(), f.sourceX, f.sourceY, f.width, f.height, name + " piece " + std::to_string(n));
        }
        for (const auto& button : box.GetButtons()) {
            const std::string b = name + " " + button->GetName();
            ExpectDrawnLook(button->GetNormalImage(), b);
            ExpectDrawnLook(button->GetHoverImage(), b + " hover");
            ExpectDrawnLook(button->GetPressedImage(), b + " pressed");
            // The disabled look is asked of these three buttons alone; for the others no such look
            // is checked.
            if (button->GetName() == "Skip" || button->GetName() == "Auto" || button->GetName() == "Jump")
                ExpectDrawnLook(button->GetDisabledImage(), b + " disabled");
        }
    }

    // Build takes a listener, but no button is pressed here, so its handler has nothing to do.
    struct Named : Control::QuarnControl::IControlListener {
        void OnControlEvent(Control::QuarnControl*, int) override {}
    } listener;
    std::map<std::string, platform::image::Image> sheets;
};

}  // namespace

TEST_F(DemoWindowSheets, EveryCellTheWindowsCutIsDrawn) {
    // The two modes build different windows, mode 0 with one piece more than mode 1, so each is
    // built afresh and checked on its own.
    for (int mode : {0, 1}) {
        Parts::DialogueTextBox dialogue;
        dialogue.Build(&listener, mode);
        EXPECT_EQ(dialogue.GetWindowPieces().size(), mode == 0 ? 18u : 17u);
        ExpectWindowDrawn(dialogue, "dialogue " + std::to_string(mode));
    }
    Parts::MonologueTextBox monologue;
    monologue.Build(&listener, 0);
    ExpectWindowDrawn(monologue, "monologue");
    Parts::HistoryMonologueTextBox viewer;
    viewer.Load();
    ExpectWindowDrawn(viewer, "viewer");
    Parts::MobilePhoneTextBox phone;
    phone.Build(&listener, 0);
    ExpectWindowDrawn(phone, "phone");
    // The picture is a plain board and not a window piece, so ExpectWindowDrawn does not reach it
    // and it is checked separately.
    ASSERT_EQ(phone.GetBoards().size(), 1u);
    ExpectDrawnLook(phone.GetBoards().front().get(), "phone picture");
}
