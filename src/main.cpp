// The game program. It reads no options: everything comes from the resource folder beside the
// program's folder and from the user's save folder.
#include "app/CQuarnEngineApp.h"
#include "platform/memory.h"

int main() {
    platform::memory::Configure();
    CQuarnEngineApp app;
    if (!app.InitInstance()) return app.ExitInstance();
    return app.Run();
}
