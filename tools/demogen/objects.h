// The screen objects' description files: frame animations (.frm) and character objects (.cobj),
// written in the engine's exact layouts by the objfiles writers.
//
//     frm  PATH image=FILE sheet=WxH cell=WxH ms=MS[,MS...] [frames=N]
//     cobj PATH name=TEXT texture=FILE body=X,Y,W,H [yoffset=N]
//          [face=PART]... [eyes=PART]... [mouth=PART]... [anim=ANIM]...
//
// PART is NAME@X,Y:RECT[/RECT...] (one entry per expression: its place in the picture and its
// frames on the sheet); ANIM is NAME@X,Y:HOLD:RECT[/HOLD:RECT...]; RECT is X,Y,W,H.
#pragma once

#include <string>

#include "demogen/list.h"

namespace demogen {

std::string FrmBytes(const Item& item);
std::string CobjBytes(const Item& item);

}  // namespace demogen
