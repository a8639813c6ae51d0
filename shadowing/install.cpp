#include <memory>

#include "lesson/page_table.h"
#include "lesson/paths.h"
#include "lesson/pause_table.h"
#include "shadowing/section.h"
#include "shadowing/shadow_table.h"
#include "shadowing/shadowing.h"

namespace lp::shadowing {

namespace {

int pageShown(const Stage& stage) {
    const Clip* pages = stage.find(lesson::paths::txtcon);
    return pages ? pages->currentFrame() : 0;
}

}  // namespace

void install(Stage& stage) {
    // The mode lives as long as the stage's frame actions; the handlers that
    // the audio system holds reach it weakly.
    auto mode = std::make_shared<Shadowing>(stage);
    stage.addFrameAction("/", shell::kMainScreen, [mode](Clip& root) {
        Stage& s = root.stage();
        s.at(paths::shadowb).on(Event::Click, "toggleShadowing", [mode](Clip&) { mode->toggle(); });
        s.at(paths::loopb).on(Event::Click, "toggleLoop", [mode](Clip&) { mode->toggleLoop(); });
        for (const char* toggle : {paths::shadowb, paths::loopb}) s.at(toggle).setHandCursor(true);
    });
    stage.addFrameAction(paths::shadow, kOnFrame, [mode](Clip& strip) {
        Clip& again = strip.stage().at(paths::again);
        again.on(Event::Click, "againShadowing", [mode](Clip&) { mode->again(); });
        again.setHandCursor(true);
    });
    // Each sentence's cue; the last cue of a track ends its closing line,
    // which is not a sentence to repeat.
    for (const char* t : lesson::kTracks) {
        const SymbolDef* def = stage.symbolAt(t);
        if (!def || !def->marks.count("cue")) continue;
        const std::vector<int>& cues = def->marks.at("cue");
        for (std::size_t i = 0; i + 1 < cues.size(); ++i)
            stage.addFrameAction(t, cues[i], [mode](Clip& c) { mode->onCue(pageShown(c.stage())); });
    }
    for (const lesson::PauseSetting& p : lesson::kPauseSettings) {
        stage.addFrameAction(lesson::paths::delaytime, p.endFrame - 1, [mode](Clip&) { mode->onPauseEnding(); });
        stage.addFrameAction(lesson::paths::delaytime, p.endFrame, [mode](Clip&) { mode->onPauseEnded(); });
    }
    for (int page = 1; page <= lesson::kPages; ++page)
        stage.addFrameAction(lesson::paths::txtcon, page, [mode](Clip& c) { mode->onPageEntered(c.currentFrame()); });
}

}  // namespace lp::shadowing
