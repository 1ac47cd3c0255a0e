// FrameCapture: frames handed over by the main thread after their read-back,
// encoded as PNG and written as DIR/frame00000.png upwards by worker threads.
// The workers are the one place besides the main thread where code runs;
// they touch only the image library and their own files, never OpenGL or the
// shell's state.
#pragma once

#include <candles/core/string.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace candles {

class Image;

class FrameCapture {
public:
    FrameCapture() = default;
    ~FrameCapture();
    FrameCapture(const FrameCapture &) = delete;
    FrameCapture &operator=(const FrameCapture &) = delete;

    // Creates dir when it is missing and starts `threads` workers (none, or
    // a build without threads: submit writes each frame itself). A folder
    // that already holds frame files is refused, so frames of another run
    // are neither overwritten nor mixed into this one. False with the reason
    // in error.
    bool start(const char *dir, int threads, String &error);
    // Takes the frame's pixels (top row first, red first) as the next file;
    // waits while `queueLimit` frames are waiting, so none is dropped. False,
    // taking nothing, once a write has failed, when not started, or for a
    // frame that PNG cannot hold as it is (see canSubmit).
    bool submit(Image &frame);
    // A single-level Intensity8, Rgb8 or Rgba8 image that owns its pixels.
    static bool canSubmit(const Image &frame);
    // Waits until every frame handed over is written and stops the workers.
    // False when a frame could not be written, with the first failure in
    // error.
    bool finish(String &error);

    bool running() const { return active; }
    unsigned framesSubmitted() const { return nextIndex; }
    // Frames waiting for a worker at most; 2 per worker unless set before start.
    unsigned queueLimit = 0;

    // The threads a capture uses by default: the processor count, at most 4;
    // none where the build has no threads.
    static int defaultThreads();

private:
    struct Job {
        unsigned index;
        unsigned char *pixels;
        int width, height;
        int format; // an ImageFormat
    };

    void work();
    // Encodes and writes one frame; false with the failure noted.
    bool write(const Job &job, std::vector<unsigned char> &png);

    String folder;
    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable jobReady, slotFree;
    std::deque<Job> queue;
    unsigned nextIndex = 0;
    bool active = false;
    bool stopping = false;
    bool failed = false;
    String failure;
};

} // namespace candles
