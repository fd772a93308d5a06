// Movie playback: a loose movie file decoded on its own thread. Video frames are converted to
// top-down B, G, R, A bytes and handed to a frame sink on the decode thread when their time
// comes; the sound plays through the audio mixer. Like a media graph, a player is opened
// stopped, then run, paused, stopped and positioned by its owner.
//
// Times are in seconds from the start of the movie. The player's clock is the program clock
// (platform/clock.h), so a test that installs a manual clock decides when frames fall due.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::movie {

// Starts loading the movie libraries on a thread of their own, so that the first movie opens
// without waiting for them; the first movie that closes ends this hold. Call once at start-up.
void Preload();

struct FrameView {
    const std::uint8_t* bgra;  // top-down rows
    int width;
    int height;
    int stride;  // bytes per row
    double time;
};

class Player {
public:
    enum State { Stopped, Paused, Running };
    using FrameSink = std::function<void(const FrameView&)>;

    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Opens a local file (an engine path). Only the local file protocol is used, and only movie
    // container formats are probed. False when the file cannot be opened or holds no video.
    bool Open(const std::string& path);
    // Stops the decode thread and releases everything. Harmless when nothing is open.
    void Close();
    bool IsOpen() const;

    int Width() const;
    int Height() const;
    bool HasAudio() const;

    // Called on the decode thread for each frame as it falls due.
    void SetFrameSink(FrameSink sink);

    void Run();
    void Pause();
    // Stops where it is; Run continues from there.
    void Stop();
    State GetState() const;

    double Duration() const;
    double Position() const;
    void Seek(double seconds);
    // Set once the last frame has been shown and its time has passed; cleared by Seek.
    bool EndOfStream() const;

    // Sound volume in hundredths of a decibel (0 full, -10000 silent); false outside that range.
    bool SetVolume(int hundredths);
    int GetVolume() const;

    // Frames handed to the sink since Open.
    std::uint64_t FramesDelivered() const;
    // Waits until at least n frames were delivered, or the end was reached; false on timeout.
    bool WaitForFrames(std::uint64_t n, int timeoutMs) const;
    // Waits until the end-of-stream flag is set; false on timeout.
    bool WaitForEnd(int timeoutMs) const;
    // Waits until the decode thread has nothing to do for now: paused or stopped, holding a
    // frame that is not due yet, or at the end. After Run, Pause, Stop or Seek it first looks
    // again. So a test can see that nothing more is delivered without waiting on time. False on
    // timeout or when nothing is open.
    bool WaitUntilIdle(int timeoutMs) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::movie
