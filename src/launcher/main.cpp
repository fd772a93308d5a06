// The setup launcher's entry: one dialog, then the program ends.
#include "launcher/SetupDialog.h"

int main() { return Launcher::RunSetupLauncher(); }
