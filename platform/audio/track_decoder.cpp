#include "platform/audio/track_decoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

namespace lp::audio {

namespace {
// Between wakes a ring of 0.74 s drains by at most this: it never runs dry,
// and the thread costs next to nothing while a sentence sounds. A new voice
// or a dropped one wakes it at once.
constexpr auto kTopUpEvery = std::chrono::milliseconds(100);
// Files kept open for the voices to come: one for each of a few tracks.
constexpr std::size_t kKeptFiles = 4;
}  // namespace

// The thread uses this object's members, and destroying a joinable std::thread ends the program,
// so it is joined first.
TrackDecoder::~TrackDecoder() { stopThread(); }

void TrackDecoder::add(Voice* v) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(v);
        woken_ = true;
    }
    cv_.notify_one();
}

void TrackDecoder::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_one();
}

std::vector<std::string> TrackDecoder::takeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

void TrackDecoder::error(std::string line) {
    std::lock_guard lock(mutex_);
    errors_.push_back(std::move(line));
}

void TrackDecoder::startThread() {
    if (thread_.joinable()) return;
    // Needs no lock, since no thread is running here; clearing it lets the decoder start again
    // after stopThread.
    stop_ = false;
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // Cleared before the pass, not after: a voice added while service runs sets it again,
            // and the wait below then returns at once.
            woken_ = false;
            // service and error lock the mutex themselves, and add must not wait for decoding.
            lock.unlock();
            service();
            lock.lock();
            cv_.wait_for(lock, kTopUpEvery, [this] { return stop_ || woken_; });
        }
    });
}

void TrackDecoder::stopThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
}

void TrackDecoder::service() {
    {
        std::lock_guard lock(mutex_);
        for (Voice* v : incoming_) jobs_.push_back(Job{v, nullptr, nullptr, false, 0});
        incoming_.clear();
    }
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->voice->dropped.load(std::memory_order_acquire)) {
            if (it->file && it->file->error().empty()) {
                if (kept_.size() == kKeptFiles) kept_.erase(kept_.begin());
                kept_.push_back(std::move(it->file));
            }
            it->file.reset();
            it->stretch.reset();
            it->voice->released.store(true, std::memory_order_release);
            it = jobs_.erase(it);
            continue;
        }
        if (!it->file && !it->done) open(*it);
        if (!it->done) fill(*it);
        ++it;
    }
}

void TrackDecoder::open(Job& job) {
    Voice& v = *job.voice;
    std::string why;
    auto kept = std::find_if(kept_.rbegin(), kept_.rend(), [&](const auto& f) { return f->path() == v.path; });
    if (kept != kept_.rend()) {
        job.file = std::move(*kept);
        kept_.erase(std::next(kept).base());
    } else {
        job.file = SoundFile::open(v.path, why);
    }
    if (!job.file) {
        error("sound " + v.soundId + ": cannot decode " + v.path + ": " + why);
        endUnheard(job);
        return;
    }
    if (job.file->rate() != kRate) {
        error("sound " + v.soundId + ": " + v.path + " is at " + std::to_string(job.file->rate()) +
              " Hz, not 44100 Hz; it stays silent");
        job.file.reset();
        endUnheard(job);
        return;
    }
    // Where the mixer stands by now: frames whose time has already gone are
    // not worth decoding.
    std::int64_t late = std::max<std::int64_t>(0, mixer_.position() - v.startSample);
    std::int64_t origin = v.startFrame + late;
    std::int64_t fileFrame = origin;
    if (v.speed != 1) {
        fileFrame = v.fileStart + static_cast<std::int64_t>(std::llround(static_cast<double>(origin) * v.speed));
        job.stretch = std::make_unique<TrackStretch>(v.speed, job.file->channels());
    }
    if (!job.file->seek(fileFrame)) {
        error("sound " + v.soundId + ": " + job.file->error());
        endUnheard(job);
        return;
    }
    reportDamage(job);
    v.origin.store(origin, std::memory_order_relaxed);  // published by the first push
}

void TrackDecoder::fill(Job& job) {
    Voice& v = *job.voice;
    for (;;) {
        // Decoded straight into the ring's free frames, as many as follow
        // one another there (a FLAC block then goes from libFLAC to the ring
        // with no copy between).
        std::size_t room = v.ring.capacity();
        Frame* to = v.ring.writeSpan(room);
        if (room == 0) return;
        std::size_t got = job.stretch ? job.stretch->pull(*job.file, to, room) : job.file->read(to, room);
        if (got == 0) {
            if (!job.file->error().empty()) error("sound " + v.soundId + ": " + job.file->error());
            job.file.reset();
            job.stretch.reset();
            job.done = true;  // the rest of the track is silence
            endAt(v, v.origin.load(std::memory_order_relaxed) + job.pushed);
            return;
        }
        v.ring.commit(got);
        job.pushed += static_cast<std::int64_t>(got);
        reportDamage(job);
    }
}

// A damaged stretch reads as silence and the track plays on after it; the
// line comes as the damage is decoded, a little before it would be heard.
void TrackDecoder::reportDamage(Job& job) {
    for (const SoundDamage& d : job.file->takeDamage()) {
        auto seconds = [](std::int64_t frame) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(frame) / kRate);
            return std::string(text);
        };
        Voice& v = *job.voice;
        bool resumes = d.resumed < job.file->frames();
        error("sound " + v.soundId + ": " + v.path + " is damaged at " + seconds(d.at) +
              (resumes ? "; it plays on from " + seconds(d.resumed) : "; it stays silent to its end"));
        // The file's frame counted as the ring counts: stretched from fileStart.
        if (!resumes) endAt(v, std::llround(static_cast<double>(d.at - v.fileStart) / v.speed));
    }
}

// Where the track's sound ends, for the main thread's question whether it
// still sounds; the earliest end stands.
void TrackDecoder::endAt(Voice& v, std::int64_t frame) {
    if (frame < v.soundEnd.load(std::memory_order_relaxed)) v.soundEnd.store(frame, std::memory_order_release);
}

void TrackDecoder::endUnheard(Job& job) {
    job.done = true;
    job.voice->soundEnd.store(Voice::kEndsUnheard, std::memory_order_release);
}

}  // namespace lp::audio
