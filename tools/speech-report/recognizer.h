#pragma once
// Debian's pocketsphinx with its generic US English model (acoustic model,
// language model and dictionary of pocketsphinx-en-us): what a listener
// with no knowledge of the text would make of a sentence. One decoder per
// thread, made one after the other (pocketsphinx's start-up is not safe
// to run side by side). Each call hears its samples alone.

#include <memory>
#include <string>
#include <vector>

namespace sr {

class Recognizer {
public:
    // Throws std::runtime_error if the model cannot be loaded.
    explicit Recognizer(const std::string& modelDir);
    ~Recognizer();
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    // The words heard in 16 kHz mono samples.
    std::string recognize(const std::vector<float>& samples16k);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sr
