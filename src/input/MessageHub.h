// Where window-message listeners register and messages are posted: the main frame, reached
// through the hub interface, so that controls and scenes need not know the frame, which stands
// above them.
#pragma once

#include "input/WindowMessages.h"

class CMainFrame;

namespace App {

// A window-message listener (the name field registers for characters and composition); `frame`
// is the main frame delivering the message.
class IMessageListener {
public:
    virtual ~IMessageListener() = default;
    virtual void OnMessage(CMainFrame* frame, MessageId message, WParam wParam, LParam lParam) = 0;
};

class IMessageHub {
public:
    virtual ~IMessageHub() = default;
    virtual void AddListener(MessageId message, IMessageListener* listener) = 0;
    virtual void RemoveListener(MessageId message, IMessageListener* listener) = 0;
    virtual void PostMessage(MessageId message, WParam wParam = 0, LParam lParam = 0) = 0;

    // The main frame while it exists (it sets itself); null before and after.
    static IMessageHub* Current();
    static void SetCurrent(IMessageHub* hub);
};

}  // namespace App
