#include "parts/Dialog.h"

#include "parts/BoardOps.h"
#include "scenes/QuarnESceneManager.h"

namespace Parts {

Dialog::~Dialog() { BoardOps::Destroy(backBoard); }

void Dialog::Draw() {
    if (backBoard) BoardOps::DrawPlain(backBoard);
}

Object* Dialog::GetModalOverlay() { return Scenes::QuarnESceneManager::GetModalOverlay(); }

void Dialog::SetModalOverlay(Object* overlay) { Scenes::QuarnESceneManager::SetModalOverlay(overlay); }

void Dialog::ClearModalOverlay(Object* overlay) { Scenes::QuarnESceneManager::ClearModalOverlay(overlay); }

}  // namespace Parts
