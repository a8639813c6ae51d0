/*
 * Builds one checked MelodyDef for each entry of the manifest's melodies object. A bad page number
 * or unreadable file is reported at the entry in the manifest, while a fault in the content names
 * the melody file, for which readMelody makes its own Where. The pitches must be read before the
 * words, since their count times the hop bounds the word starts.
 */
#include "content/melody_reader.h"

#include <charconv>

namespace lp::content {

namespace {

int pageNumber(const Where& at, const std::string& key) {
    int page = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), page);
    // from_chars stops at the first character that is not a digit, hence the end test against
    // "12a"; the comparison with to_string refuses "007", which would name the same page as "7".
    if (ec != std::errc{} || end != key.data() + key.size() || page < 1 || page > kMelodyPageMax ||
        std::to_string(page) != key)
        fail(at, "melodies", quote(key) + " is not a page number (1.." + std::to_string(kMelodyPageMax) + ")");
    return page;
}

MelodyDef readMelody(const Where& manifest, const std::string& path, const std::string& rel, const PackFiles& files) {
    const Where at{rel, ""};
    const Json j = parseJson(at, files.readText(manifest, path, rel));
    ObjectReader r(at, j, "", {"hop", "hz", "words"});
    MelodyDef m;
    m.file = rel;
    m.hop = r.number("hop", 0.001, 1);
    const auto& hz = asArray(at, r.require("hz"), "hz");
    if (hz.size() > kMelodyFramesMax)
        fail(at, "hz",
             std::to_string(hz.size()) + " frames; a melody holds at most " + std::to_string(kMelodyFramesMax));
    for (std::size_t i = 0; i < hz.size(); ++i) {
        const double f = asNumber(at, hz[i], elementPath("hz", i), 0, 2000);
        if (f > 0 && f < 20) fail(at, elementPath("hz", i), "a pitch of " + hz[i].dump() + " Hz (0, or 20..2000)");
        m.hz.push_back(f);
    }
    if (const Json* words = r.find("words")) {
        const auto& list = asArray(at, *words, "words");
        if (list.size() > kMelodyWordsMax)
            fail(at, "words",
                 std::to_string(list.size()) + " words; a melody holds at most " + std::to_string(kMelodyWordsMax));
        // 200 frames at a hop of 0.01 allow starts from 0 to 2 s, the end included.
        const double length = static_cast<double>(m.hz.size()) * m.hop;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ObjectReader w(at, list[i], elementPath("words", i), {"text", "at"});
            MelodyWord word{w.string("text"), w.number("at", 0, length)};
            if (word.text.empty()) w.fail("text", "the word is empty");
            if (!m.words.empty() && word.seconds < m.words.back().seconds)
                w.fail("at", "the word starts before the one ahead of it");
            m.words.push_back(std::move(word));
        }
    }
    return m;
}

}  // namespace

std::map<int, MelodyDef> readMelodies(const Where& manifest, const Json& j, const PackFiles& files) {
    std::map<int, MelodyDef> out;
    for (const auto& [key, file] : asObject(manifest, j, "melodies")) {
        const std::string path = memberPath("melodies", key);
        // pageNumber accepts one spelling for each page, so emplace never meets a page twice.
        out.emplace(pageNumber(manifest, key), readMelody(manifest, path, asString(manifest, file, path), files));
    }
    return out;
}

}  // namespace lp::content
