// The game program. It reads no options: everything comes from the resource folder beside the
// program's folder and from the user's save folder.
#include "app/CQuarnEngineApp.h"

int main() {
    CQuarnEngineApp app;
    if (!app.InitInstance()) return app.ExitInstance();
    return app.Run();
}
