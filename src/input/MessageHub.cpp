/*
 * Holds the current hub as a plain pointer that is never deleted here.
 */
#include "input/MessageHub.h"

namespace App {

namespace {
IMessageHub* g_hub = nullptr;
}  // namespace

IMessageHub* IMessageHub::Current() { return g_hub; }

void IMessageHub::SetCurrent(IMessageHub* hub) { g_hub = hub; }

}  // namespace App
