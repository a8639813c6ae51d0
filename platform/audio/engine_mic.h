#pragma once
// The microphone: capture from the default capture device through SDL, or,
// for the headless player, from a file (or silence) in step with the mix.
// Samples pass from the capture thread to the main thread through a
// lock-free ring; the main thread cuts them into whole blocks and hands the
// blocks to the handlers in the order they were taken. When the last handler
// goes, the capture first takes what the device still holds and hands it over
// with the rest in the ring, the last block as long as it is.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/sound_file.h"
#include "platform/audio/spsc_ring.h"
#include "runtime/audio_api.h"

namespace lp::audio {

class EngineMic : public Microphone {
public:
    enum class Input { None, Card, File };
    // report prints one line about a fault. position gives the mix position
    // (for a File input, capture starts there).
    EngineMic(Input input, std::unique_ptr<SoundFile> file, std::function<void(const std::string&)> report,
              std::function<std::int64_t()> position);
    ~EngineMic() override;
    EngineMic(const EngineMic&) = delete;
    EngineMic& operator=(const EngineMic&) = delete;

    void setSilenceLevel(double level) override;
    double silenceLevel() const override { return silence_; }
    void setGain(double gain) override;
    double gain() const override { return gain_; }
    void setRate(int khz) override;
    int rate() const override { return rate_; }
    void onSampleData(HandlerKey key, MicBlockHandler h) override;
    void offSampleData(HandlerKey key) override;
    MicPermission permission() const override { return permission_; }
    void requestPermission() override;
    bool found() const override;

    // What the platform answers: the headless script sets it.
    void setPermission(MicPermission p) { permission_ = p; }
    void onPermissionRequest(std::function<void()> fn) { onRequest_ = std::move(fn); }

    // File input: the samples that the microphone takes while the mix moves
    // from frame `from` to frame `to` (44,100 per second).
    void produce(std::int64_t from, std::int64_t to);
    // Main thread, between ticks: delivers every whole block waiting.
    void pump();

    // The capture thread (SDL's callback).
    void captured(const float* samples, std::size_t n);

private:
    void start();
    void stop();
    void fromFile(float* out, std::size_t n);
    // Hands the handlers every whole block waiting, and with `rest` what is
    // left after them as one shorter block.
    void deliver(bool rest);
    // The capture ends: waits, within a bound, for what the card still holds,
    // then hands over everything taken.
    void drain();

    const Input input_;
    std::unique_ptr<SoundFile> file_;
    std::function<void(const std::string&)> report_;
    std::function<std::int64_t()> position_;
    std::function<void()> onRequest_;

    double silence_ = 10;
    double gain_ = 50;
    int rate_ = 8;
    MicPermission permission_ = MicPermission::Granted;
    std::vector<std::pair<std::string, MicBlockHandler>> handlers_;

    bool capturing_ = false;
    bool lost_ = false;
    bool draining_ = false;
    bool openFailed_ = false;   // the last capture found no device to open
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID
    int devicePeriod_ = 0;      // samples the card hands over at a time
    std::atomic<std::uint64_t> captured_{0};
    std::unique_ptr<SpscRing<float>> ring_;
    std::atomic<std::uint64_t> overflow_{0};
    bool overflowReported_ = false;
    bool noDeviceReported_ = false;

    // File input: where this capture began and how much it has taken.
    std::int64_t startFrame_ = 0;
    std::int64_t taken_ = 0;
    // Decoded mono input, source[0] being input sample sourceBase_.
    std::vector<float> source_;
    std::int64_t sourceBase_ = 0;
    bool sourceEnded_ = false;
    std::vector<float> scratch_;
    SampleBytes block_;
};

}  // namespace lp::audio
