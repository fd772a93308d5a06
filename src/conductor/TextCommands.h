// The commands that write one page of the story into the active text box (letters, page breaks,
// speaker names, fonts, colours, rubies, glossary words) and the ones that choose and move the
// box (monologue, mobile phone, textbox). None keeps state of its own: the page lives in the box,
// the page flags in the conductor.
#pragma once

#include "conductor/IElementStrategy.h"

namespace Scenario {

// <letter value="c">: one character appended to the active box's message with its font and
// colour (the link colour while a glossary word is open, with a link for the letter); "\n" moves
// the pen to the next line. While a ruby is open the character is kept as a base letter of the
// ruby and written by "/ruby".
class LetterStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <pb>: the page is logged, the wait clock starts, the next page will clear the box, and the
// conductor waits on the text (in jump mode the page passes).
class PBStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// A speaker line: the dialogue box becomes the active box and comes in when it is not showing,
// and the name (the heroine's given name in place of "%name%") is added to its speaker line.
class NameStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <font name="key">: the font of the letters that follow.
class FontStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// </font>: back to the message font.
class FontEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <color value="RRGGBB">: the colour of the letters that follow (read as hexadecimal, up to six
// digits; nothing readable is black).
class ColorStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// </color>: back to white.
class ColorEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <ruby value="reading">: opens a ruby group; the letters up to "/ruby" are its base.
class RubyStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// </ruby>: writes the base letters of the open group and centres its reading over them, 8 pixels
// above the line. Without an open group it does nothing.
class RubyEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <monologue>: the monologue box becomes the active box and comes in; the conductor waits on it.
class MonologueStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// </monologue> and </mobilephone>: the active box goes out; the conductor waits on it.
class MonologueEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <mobilephone title="..." from="...">: the dialogue box goes at once, the phone box with its
// title and sender lines becomes the active box and comes in; the conductor waits on it.
class MobilePhoneStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

class MobilePhoneEndStrategy : public MonologueEndStrategy {};

// <textbox visible="off">: the active box goes out; any other value brings the dialogue box
// back (made the active box). The conductor waits while a box moves.
class TextBoxStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <tips name="id">: the glossary word becomes known, and the letters up to "/tips" are written in
// the link colour and link to it.
class TipsStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// </tips>: closes the glossary word.
class TipsEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

}  // namespace Scenario
