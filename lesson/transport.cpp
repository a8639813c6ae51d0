#include "lesson/operations.h"
#include "lesson/page_table.h"
#include "lesson/paths.h"

namespace lp::lesson {

namespace {

// Whether the track stands inside the page's sentence: from its label up to,
// not including, the cue frame that ends it. On that cue frame the sentence
// has been heard to its end.
bool insideSentence(const Clip& track, int page) {
    const SymbolDef& def = track.def();
    auto label = def.labels.find(sentenceLabel(page));
    auto cues = def.marks.find("cue");
    if (label == def.labels.end() || cues == def.marks.end()) return false;
    const int from = label->second, at = track.currentFrame();
    if (at < from) return false;
    for (int cue : cues->second)
        if (cue > from) return at < cue;
    return true;  // no cue after the label: the sentence runs to the track's end
}

}  // namespace

void playPageShown(Stage& stage) {
    const Clip* pages = stage.find(paths::txtcon);
    const int page = pages ? pages->currentFrame() : 0;
    if (page < 1 || page > kPages) {
        // Before the pages come onto the root scene no page is shown.
        resumeTrack(stage, paths::mysound);
        resetPauseTimer(stage);
        return;
    }
    if (stage.at(paths::delaytime).isPlaying()) {
        // A pause that counts ends now, as it would at its end frame.
        resetPauseTimer(stage);
        stage.at(paths::txtcon).play();
        return;
    }
    const char* track = trackOf(page);
    Clip& t = stage.at(track);
    if (t.exists() && insideSentence(t, page))
        resumeTrack(stage, track);
    else
        playTrackFromSentence(stage, track, page);
    resetPauseTimer(stage);
}

}  // namespace lp::lesson
