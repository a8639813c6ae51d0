#pragma once
// Keeps the rings of the track voices filled from their files. With a sound
// card it runs on a thread of its own, so that neither the card's callback
// (which must never wait on a disk or a decoder) nor the main thread (which
// may be busy drawing) decodes; it wakes when a voice is added or dropped
// and at least every 100 ms, and tops every ring up to full, about 0.7 s
// ahead. With a
// virtual device the main thread calls service() before it renders, so a
// headless run never waits for anything and is exactly repeatable.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/track_stretch.h"

namespace lp::audio {

class TrackDecoder {
public:
    explicit TrackDecoder(const Mixer& mixer) : mixer_(mixer) {}
    ~TrackDecoder();
    TrackDecoder(const TrackDecoder&) = delete;
    TrackDecoder& operator=(const TrackDecoder&) = delete;

    // Main thread. add hands a new track voice over; the main thread lets
    // go of one by setting its `dropped` flag and waits for `released`.
    void add(Voice* v);
    void wake();
    // One line per problem met while decoding, oldest first.
    std::vector<std::string> takeErrors();

    void startThread();
    void stopThread();
    bool threaded() const { return thread_.joinable(); }

    // Opens new voices and fills every ring; one caller at a time (the
    // decode thread, or the main thread when there is none).
    void service();

private:
    struct Job {
        Voice* voice = nullptr;
        std::unique_ptr<SoundFile> file;
        std::unique_ptr<TrackStretch> stretch;  // a track at another speed than 1
        bool done = false;                      // end of file or an error: nothing more to read
        std::int64_t pushed = 0;                // frames put into the voice's ring
    };
    void open(Job& job);
    void fill(Job& job);
    void reportDamage(Job& job);
    static void endAt(Voice& v, std::int64_t frame);
    static void endUnheard(Job& job);
    void error(std::string line);

    const Mixer& mixer_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Voice*> incoming_;
    std::vector<std::string> errors_;
    bool stop_ = false;
    bool woken_ = false;
    std::thread thread_;

    std::vector<Job> jobs_;  // only service() touches these
    // The files of the last voices let go, still open where they stood: the
    // next sentence of a track reads on from its file with no open and,
    // where it starts on frames just read, no seek. Newest last.
    std::vector<std::unique_ptr<SoundFile>> kept_;
};

}  // namespace lp::audio
