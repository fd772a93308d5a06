// What the scene framework and the engine scene manager need of the frame's input: the
// input-enabled flag that a switch or a fade clears for the rest of the frame, release-edge key and
// button hits, the input poll and the end-of-frame snapshot. The default bridge is the input
// manager (without one it keeps only the enabled flag and reports no hits); tests install their
// own bridge to drive hits frame by frame.
#pragma once

namespace Scenes {

class InputBridge {
public:
    // Key codes of the hooks (the input manager's codes).
    static constexpr int KeyControl = 17;
    static constexpr int KeyF1 = 112;
    static constexpr int ButtonLeft = 1;
    static constexpr int ButtonRight = 2;

    virtual ~InputBridge() = default;

    virtual bool IsEnabled() = 0;
    // Swallows the input for the rest of the frame.
    virtual void Disable() = 0;
    // Release edge of a key or mouse button this frame; false while input is disabled.
    virtual bool IsTriggered(int code) = 0;
    // One poll of the devices (input ticker).
    virtual void Poll() = 0;
    // False when a poll now would change nothing, so the input ticker may leave it out.
    virtual bool IsPollNeeded() { return true; }
    // The end of a frame's update: the input gathered since the last call becomes the snapshot
    // the next frame reads, and input is enabled again.
    virtual void BeginFrame() = 0;

    // The installed bridge (the default one when none is installed).
    static InputBridge& Get();
    // Installs a bridge (not owned); nullptr returns to the default.
    static void Install(InputBridge* bridge);
};

// Installs a bridge for the lifetime of the object.
class ScopedInputBridge {
public:
    explicit ScopedInputBridge(InputBridge& bridge) { InputBridge::Install(&bridge); }
    ~ScopedInputBridge() { InputBridge::Install(nullptr); }
    ScopedInputBridge(const ScopedInputBridge&) = delete;
    ScopedInputBridge& operator=(const ScopedInputBridge&) = delete;
};

}  // namespace Scenes
