/*
 * A one-line text field that takes plain keys and input-method compositions as window messages.
 * Load creates the boards, opens the input method and registers for the messages; Unload undoes
 * this, and frameImage doubles as the loaded flag that the other steps test. Typed and composed
 * text both pass through Refuse, then Limit, then SetValue, which lays the whole text out again.
 * While a composition runs, the composing flag blocks plain characters and makes Draw show the
 * composition picture.
 */
#include "control/TextEdit.h"

#include "control/ControlInput.h"
#include "drawing/DirectXGraphics.h"
#include "parts/BoardOps.h"
#include "parts/Boards.h"
#include "parts/Resources.h"
#include "platform/mbcs.h"

namespace Control {

const char* const TextEdit::FONT = "メイリオ14";
const char* const TextEdit::FRAME_SHEET = "InputName\\name_00a.png";
const char* const TextEdit::REPLACEMENT = "・";

namespace {

// The characters of the script syntax a name must not carry: the speaker mark, the tag
// delimiters and the slash of closing tags and comments. The double quote is a letter like any
// other: a name is put into text lines, never into a tag's attribute value.
bool IsRefused(std::string_view character) {
    // Compared as whole characters, so a trail byte that happens to equal one of the ASCII marks
    // is not refused.
    return character == "＠" || character == "/" || character == "<" || character == ">";
}

// Load and Unload walk this same list, so each message registered is also removed.
constexpr App::MessageId kMessages[] = {App::WM_CHAR, App::WM_IME_COMPOSITION, App::WM_IME_ENDCOMPOSITION};

}  // namespace

// The qualified name states that this class's Unload runs; virtual dispatch reaches no further
// derived class from a destructor.
TextEdit::~TextEdit() { TextEdit::Unload(); }

std::string TextEdit::Refuse(const std::string& input) {
    std::string out;
    out.reserve(input.size());
    platform::mbcs::ForEachChar(input, [&](std::size_t pos, std::size_t n) {
        std::string_view character(input.data() + pos, n);
        if (IsRefused(character)) {
            out += REPLACEMENT;
        } else {
            out.append(character);
        }
    });
    return out;
}

std::string TextEdit::Limit(const std::string& value) {
    // A character takes at least one byte, so a text with no more bytes than the limit cannot hold
    // too many characters.
    if (value.size() <= MAX_CHARACTERS) return value;
    std::size_t end = 0, count = 0;
    // A lone lead byte at the end is a character of its own: nothing is read past the end.
    platform::mbcs::ForEachChar(value, [&](std::size_t pos, std::size_t n) {
        if (count < MAX_CHARACTERS) {
            // end is a byte offset that stays on a character boundary. With a limit of 3, one
            // single-byte, one two-byte and two single-byte characters move it to 1, 3 and 4, and
            // the fourth character is cut.
            end = pos + n;
            ++count;
        }
    });
    return value.substr(0, end);
}

void TextEdit::Load() {
    frameImage.reset(Parts::BoardOps::Create(144, 24, Parts::Resources::TextureFolder() + FRAME_SHEET));
    // Without the frame the field stays unloaded: no message is registered, and Update, Draw and
    // OnMessage return at once.
    if (!frameImage) return;
    Parts::BoardOps::SetSource(frameImage.get(), 352, 320);
    Parts::BoardOps::SetAlpha(frameImage.get(), 255);

    compositionImage.reset(Boards::CreateBlank(Utility::IMEController::WIDTH, Utility::IMEController::HEIGHT));
    Parts::BoardOps::SetAlpha(compositionImage.get(), 255);

    caret.reset(Parts::BoardOps::CreateColor(2, 14));
    Parts::BoardOps::SetColour(caret.get(), 0x000000);
    Parts::BoardOps::SetAlpha(caret.get(), 255);

    caretTime = platform::clock::Now();
    imeController.Open();

    if (App::IMessageHub* hub = App::IMessageHub::Current()) {
        for (App::MessageId message : kMessages) hub->AddListener(message, this);
    }
}

void TextEdit::Unload() {
    // Makes a second call harmless, including the one from the destructor after an explicit
    // Unload.
    if (!frameImage) return;
    frameImage.reset();
    compositionImage.reset();
    caret.reset();
    if (App::IMessageHub* hub = App::IMessageHub::Current()) {
        for (App::MessageId message : kMessages) hub->RemoveListener(message, this);
    }
    imeController.Close();
}

void TextEdit::Update() {
    if (!frameImage) return;
    const Point at = GetPosition();
    text.x = at.x + 2;
    text.y = at.y + 2;
    text.FadeStep();
    text.RevealStep();

    ControlInput::MouseState mouse = ControlInput::GetMouseState();
    const bool inside = platform::Rect{at.x, at.y, at.x + width, at.y + height}.Contains(mouse.x, mouse.y);
    if (inside) {
        ControlInput::SetCursorType(active ? ControlInput::CursorIBeam : ControlInput::CursorArrow);
        // The click is only reported; these methods never change active themselves.
        if (mouse.leftClicked) NotifyListeners(Clicked);
    } else {
        ControlInput::SetCursorType(ControlInput::CursorArrow);
    }

    const platform::clock::Millis now = platform::clock::Now();
    // The unsigned 32-bit difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is
    // still 32 ms.
    if (static_cast<std::uint32_t>(now - caretTime) > CARET_BLINK_MS) {
        Parts::BoardOps::SetAlpha(caret.get(), Parts::BoardOps::Alpha(caret.get()) == 255 ? 0 : 255);
        caretTime = now;
    }
}

void TextEdit::Draw() {
    if (!frameImage) return;
    const Point at = GetPosition();
    // An inactive field shows its text alone, without frame, caret or composition.
    if (active) {
        Parts::BoardOps::SetPosition(frameImage.get(), at.x, at.y);
        Parts::BoardOps::DrawPlain(frameImage.get());
        Parts::BoardOps::SetPosition(caret.get(), at.x + text.penX + 6, at.y + 4);
        Parts::BoardOps::DrawPlain(caret.get());
        if (imeController.composing == 1) {
            Parts::BoardOps::SetPosition(compositionImage.get(), at.x + text.penX + 4, at.y + text.penY);
            Parts::BoardOps::DrawPlain(compositionImage.get());
        }
    }
    text.Draw(nullptr);
}

// Neither replaces marks nor limits the length; a caller with raw input must apply Refuse and
// Limit first, as OnMessage does.
void TextEdit::SetValue(const std::string& value) {
    text.Clear();
    text.SetText(value, FONT, 0xFFFFFF, true);
}

void TextEdit::OnMessage(CMainFrame*, App::MessageId message, App::WParam wParam, App::LParam lParam) {
    if (!frameImage || !active) return;
    switch (message) {
        case App::WM_CHAR: {
            // Typed text reaches the field only through the end of a composition; a character
            // without a scan code was not typed.
            if (imeController.composing == 1 || ((lParam >> 16) & 0xFF) == 0) return;
            const auto c = static_cast<unsigned char>(wParam & 0xFF);
            // Printable ASCII without the space (0x20). A typed slash arrives as the replacement
            // mark, and at the limit the new character is the one cut, because Limit keeps the
            // front.
            if (c >= 0x21 && c <= 0x7E) {
                SetValue(Limit(text.text + Refuse(std::string(1, static_cast<char>(c)))));
            } else if (c == 8) {
                // Code 8 is the backspace character.
                text.RemoveLastLetter();
            }
            break;
        }
        case App::WM_IME_COMPOSITION: {
            imeController.DrawComposition();
            imeController.composing = 1;
            // Copied after DrawComposition, so the board gets the current state of the
            // composition.
            imeController.CopyToTexture(compositionImage.get());
            // The candidate window goes under the composition picture.
            const Point at = GetPosition();
            const auto* graphics = Drawing::DirectXGraphics::GetInstance();
            // The letterbox offset shifts only y, and counts as 0 when there is no graphics
            // object.
            const int offset = graphics ? graphics->letterboxOffset : 0;
            imeController.PlaceCandidateWindow(at.x + text.penX + 4, at.y + text.penY + offset);
            break;
        }
        case App::WM_IME_ENDCOMPOSITION:
            imeController.composing = 0;
            // The finished composition is added in one go; whatever exceeds the limit is lost from
            // its end, and text already in the field stays.
            SetValue(Limit(text.text + Refuse(imeController.GetCompositionText())));
            imeController.compositionText.clear();
            break;
        default:
            break;
    }
}

}  // namespace Control
