// FrameCapture: a bounded queue of read-back frames and the workers that
// encode and write them.
#include <candles/framework/frame_capture.h>

#include <candles/image/image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace candles {

namespace fs = std::filesystem;

namespace {

// At least one character must stand between "frame" and ".png": 5 + 4 is 9, so "frame.png" itself
// does not match, while "frame1.png" does. Digits are not checked. The length test comes first
// because size() - 4 would wrap on a shorter name.
bool isFrameFile(const std::string &name) {
    return name.size() > 9 && name.compare(0, 5, "frame") == 0 &&
           name.compare(name.size() - 4, 4, ".png") == 0;
}

// All or nothing: a file that could not be written whole is removed.
bool writeWhole(const char *path, const std::vector<unsigned char> &data, int &error) {
    FILE *file = std::fopen(path, "wb");
    if (!file) {
        error = errno;
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    if (!ok)
        error = errno;
    // fclose flushes what stdio still buffers, so a full disk may show up only here. It runs even
    // after a failed fwrite, whose errno is then kept.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        std::remove(path);
    return ok;
}

} // namespace

// The workers must be joined before the members go, since destroying a joinable std::thread ends
// the process.
FrameCapture::~FrameCapture() {
    String ignored;
    finish(ignored);
}

int FrameCapture::defaultThreads() {
#if defined(CANDLES_NO_THREADS)
    return 0;
#else
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 processors
    // give 4.
    unsigned n = std::thread::hardware_concurrency();
    return int(std::min(std::max(n, 1u), 4u));
#endif
}

bool FrameCapture::start(const char *dir, int threads, String &error) {
    error.assign("");
    if (running()) {
        error.assign("a capture is already running");
        return false;
    }
    // The error_code overloads do not throw for file system errors. A failed create_directories is
    // noticed by the is_directory test that follows.
    std::error_code ec;
    fs::path path(dir);
    if (!fs::exists(path, ec))
        fs::create_directories(path, ec);
    if (!fs::is_directory(path, ec)) {
        error.appendFormat("cannot create the folder \"%s\"", dir);
        return false;
    }
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (isFrameFile(it->path().filename().string())) {
            error.appendFormat("\"%s\" already holds frames (%s); choose an empty folder", dir,
                               it->path().filename().c_str());
            return false;
        }
    }
    if (ec) {
        error.appendFormat("cannot read the folder \"%s\": %s", dir, ec.message().c_str());
        return false;
    }

    folder.assign(dir);
    nextIndex = 0;
    // Set without the lock, as no worker exists yet. The threads start last, when all the state
    // they read is in place.
    stopping = failed = false;
    failure.assign("");
#if defined(CANDLES_NO_THREADS)
    threads = 0; // the build has none
#endif
    threads = std::max(threads, 0);
    // Four workers give a limit of 8. The lower bound of 1 keeps the limit above zero.
    if (queueLimit == 0)
        queueLimit = unsigned(std::max(threads, 1)) * 2;
    active = true;
    for (int i = 0; i < threads; i++)
        workers.emplace_back(&FrameCapture::work, this);
    return true;
}

// Ownership matters because a worker later releases the pixels with delete[].
bool FrameCapture::canSubmit(const Image &frame) {
    return (frame.format == Intensity8 || frame.format == Rgb8 || frame.format == Rgba8) &&
           frame.pixels && frame.ownsPixels && frame.width > 0 && frame.height > 0 &&
           frame.levelCount == 1;
}

bool FrameCapture::submit(Image &frame) {
    if (!running() || !canSubmit(frame))
        return false;
    if (workers.empty()) {
        if (failed)
            return false;
        // A frame that could not be written stays the caller's, as a
        // refused one does.
        Job job{nextIndex++, frame.pixels, frame.width, frame.height, frame.format};
        std::vector<unsigned char> png;
        if (!write(job, png))
            return false;
        frame.clear();
        return true;
    }
    std::unique_lock<std::mutex> lock(mutex);
    // A failure ends the wait too: the workers stop taking jobs then, and a full queue would block
    // the caller for good.
    slotFree.wait(lock, [&] { return queue.size() < queueLimit || failed; });
    if (failed)
        return false;
    // The index is given out here, so file numbers follow the order of submission whichever worker
    // finishes first.
    queue.push_back(Job{nextIndex++, frame.pixels, frame.width, frame.height, frame.format});
    // The pixels now belong to the job.
    frame.ownsPixels = false;
    frame.clear();
    jobReady.notify_one();
    return true;
}

// May be called again after the capture has ended: it joins nothing and reports the same result
// until the next start.
bool FrameCapture::finish(String &error) {
    if (running()) {
        {
            // Set under the mutex, or a worker that has just tested its condition but not yet gone
            // to sleep could miss the wake-up.
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        jobReady.notify_all();
        for (std::thread &worker : workers)
            worker.join();
        workers.clear();
        active = false;
    }
    // Frames left behind by a failure are dropped with the capture.
    for (Job &job : queue)
        delete[] job.pixels;
    queue.clear();
    error.assign(failure);
    return !failed;
}

void FrameCapture::work() {
    std::vector<unsigned char> png;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            jobReady.wait(lock, [&] { return !queue.empty() || stopping; });
            // Stopping alone does not end a worker: with three jobs queued they are still taken
            // first. After a failure the rest stays queued for finish to free.
            if (queue.empty() || failed)
                return;
            job = queue.front();
            queue.pop_front();
        }
        slotFree.notify_one();

        // Runs outside the lock, so workers encode in parallel. The result can be dropped because
        // write records the failure itself.
        write(job, png);
        delete[] job.pixels;
    }
}

bool FrameCapture::write(const Job &job, std::vector<unsigned char> &png) {
    Image image;
    // The image must only borrow the pixels: work deletes them afterwards, and on the path without
    // workers they still belong to the caller's frame.
    image.setPixels(job.pixels, job.width, job.height, ImageFormat(job.format), false, false);
    String path(folder);
    char name[32];
    std::snprintf(name, sizeof name, "/frame%05u.png", job.index);
    path.append(name);
    int error = 0;
    // When the encoding fails, error stays 0 and the message names the file without a reason.
    bool ok = image.savePNGToMemory(png, true);
    if (ok)
        ok = writeWhole(path.c_str(), png, error);
    if (!ok) {
        std::lock_guard<std::mutex> lock(mutex);
        // Several workers can fail at about the same time; the first one's message is kept.
        if (!failed) {
            failed = true;
            failure.assign("");
            failure.appendFormat("cannot write \"%s\"%s%s", path.c_str(), error ? ": " : "",
                                 error ? std::strerror(error) : "");
        }
        slotFree.notify_all();
        jobReady.notify_all();
    }
    return ok;
}

} // namespace candles
