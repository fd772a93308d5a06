#include "platform/termination.h"

#include <signal.h>

#include <csignal>

namespace platform::termination {

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_requestedBy = 0;
volatile std::sig_atomic_t g_atOnce = 0;
// The actions before Install, put back by Uninstall.
struct sigaction g_previous[3];
bool g_installed = false;

void SetAction(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Other termination signals wait while the handler runs; interrupted calls resume.
    for (int other : kSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

void OnSignal(int signal) {
    if (g_requestedBy == 0 && g_atOnce == 0) {
        g_requestedBy = signal;
        return;
    }
    // Again while the program ends (or nothing to end in order): the default action, which
    // terminates the process once this handler returns and the signal is unblocked.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

}  // namespace

void Install() {
    g_requestedBy = 0;
    g_atOnce = 0;
    for (int i = 0; i < 3; ++i) {
        if (!g_installed) sigaction(kSignals[i], nullptr, &g_previous[i]);
        SetAction(kSignals[i], &OnSignal);
    }
    g_installed = true;
}

void Uninstall() {
    if (g_installed) {
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    g_installed = false;
    g_requestedBy = 0;
    g_atOnce = 0;
}

int RequestedBy() { return g_requestedBy; }

void EndAtOnce() { g_atOnce = 1; }

}  // namespace platform::termination
