/*
 * Turns each dialogue sentence's clip into a small JSON file holding its pitch curve and the
 * estimated start of each word. Pages are counted across all lessons in order, and that count ties
 * together the clip, the file name and the manifest key.
 */
#include "tools/coursebuild/melodies.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "melody/pitch.h"
#include "tools/coursebuild/audio.h"

namespace cb {

std::vector<std::pair<std::string, double>> wordStarts(const std::string& text, const std::vector<double>& track) {
    std::vector<std::pair<std::string, double>> out;
    // Trims the unvoiced ends as the half-open range [first, last); a track with no voiced frame
    // gives no words at all.
    std::size_t first = 0, last = track.size();
    while (first < track.size() && track[first] <= 0) ++first;
    while (last > first && track[last - 1] <= 0) --last;
    if (first == last) return out;
    std::istringstream in(text);
    std::vector<std::pair<std::string, int>> words;
    int total = 0;
    for (std::string w; in >> w;) {
        int letters = 0;
        for (unsigned char c : w) letters += std::isalnum(c) ? 1 : 0;
        // A word of pure punctuation still counts as one letter, which keeps `total` above zero
        // for the division below.
        letters = std::max(letters, 1);
        words.emplace_back(w, letters);
        total += letters;
    }
    const double from = static_cast<double>(first) * melody::kHop;
    const double span = static_cast<double>(last - first) * melody::kHop;
    int before = 0;
    for (const auto& [w, letters] : words) {
        out.emplace_back(w, std::round((from + span * before / total) * 1000) / 1000);
        before += letters;
    }
    return out;
}

MelodyFiles pageMelodies(const Course& course, const std::vector<std::filesystem::path>& clips) {
    MelodyFiles out;
    std::size_t page = 0;
    for (const Lesson& l : course.lessons) {
        for (const Sentence& s : l.dialogue) {
            if (page >= clips.size()) return out;
            // The increment comes here, so below `page` is already the 1-based number: clips[0]
            // becomes melodies/1.json.
            const Sound sound = readSound(clips[page++]);
            const std::vector<double> track = melody::pitchTrack(sound.samples, sound.rate);
            nlohmann::json hz = nlohmann::json::array();
            for (double f : track) hz.push_back(std::round(f * 10) / 10);
            nlohmann::json words = nlohmann::json::array();
            for (const auto& [w, at] : wordStarts(s.text, track)) words.push_back({{"text", w}, {"at", at}});
            const std::string rel = "melodies/" + std::to_string(page) + ".json";
            out.files.emplace_back(rel,
                                   nlohmann::json{{"hop", melody::kHop}, {"hz", hz}, {"words", words}}.dump() + "\n");
            out.manifest[std::to_string(page)] = rel;
        }
    }
    return out;
}

}  // namespace cb
