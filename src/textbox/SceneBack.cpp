/*
 * Keeps one process-wide hook in an atomic pointer; Push loads it once, so test and call agree.
 */
#include "textbox/SceneBack.h"

#include <atomic>

namespace Parts::SceneBack {

namespace {
std::atomic<PushHook> g_hook{nullptr};
}

void SetPushHook(PushHook hook) { g_hook.store(hook); }

PushHook GetPushHook() { return g_hook.load(); }

void Push(Scenario::PlayFields* conductor) {
    if (PushHook hook = g_hook.load()) hook(conductor);
}

}  // namespace Parts::SceneBack
