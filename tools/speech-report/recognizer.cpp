#include "tools/speech-report/recognizer.h"

#include <err.h>
#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace sr {

struct Recognizer::Impl {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
};

Recognizer::Recognizer(const std::string& modelDir) : impl_(std::make_unique<Impl>()) {
    const std::string hmm = modelDir + "/en-us", lm = modelDir + "/en-us.lm.bin",
                      dict = modelDir + "/cmudict-en-us.dict";
    for (const std::string& f : {hmm, lm, dict})
        if (!std::filesystem::exists(f)) throw std::runtime_error(f + ": missing (install pocketsphinx-en-us)");
    // pocketsphinx logs to one process-wide stream; it is silenced once
    // here rather than given a log file per decoder, which it would open
    // and close under the feet of the decoders already running.
    static std::once_flag quiet;
    std::call_once(quiet, [] { err_set_logfp(nullptr); });
    impl_->config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict", dict.c_str(), nullptr);
    if (impl_->config) impl_->decoder = ps_init(impl_->config);
    if (!impl_->decoder) {
        if (impl_->config) cmd_ln_free_r(impl_->config);
        throw std::runtime_error("pocketsphinx could not load its model from " + modelDir);
    }
}

Recognizer::~Recognizer() {
    ps_free(impl_->decoder);
    cmd_ln_free_r(impl_->config);
}

std::string Recognizer::recognize(const std::vector<float>& samples) {
    std::vector<int16> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    // Each clip is a stream of its own: the decoder's noise estimate starts
    // afresh instead of carrying over from whichever clip came before, which
    // made the words heard depend on the order of the clips.
    if (ps_start_stream(impl_->decoder) < 0 || ps_start_utt(impl_->decoder) < 0)
        throw std::runtime_error("pocketsphinx could not start an utterance");
    ps_process_raw(impl_->decoder, pcm.data(), pcm.size(), FALSE, TRUE);
    ps_end_utt(impl_->decoder);
    int32 score = 0;
    const char* hyp = ps_get_hyp(impl_->decoder, &score);
    return hyp ? hyp : "";
}

}  // namespace sr
