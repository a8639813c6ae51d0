/*
 * Counts out the pause between sentences: a track's cue starts delaytime at the label matching
 * timerr's setting, and the end frame sets txtcon playing to its next page.
 */
#include "lesson/pause_timer.h"

#include "lesson/operations.h"
#include "lesson/paths.h"
#include "lesson/pause_table.h"

namespace lp::lesson {

void startPauseForSetting(Stage& stage) {
    const std::string& setting = stage.at(paths::timerr).currentLabel();
    for (const PauseSetting& p : kPauseSettings) {
        if (setting == p.label) {
            stage.at(paths::delaytime).playFrom(p.label);
            return;
        }
    }
}

void resetPauseTimer(Stage& stage) { stage.at(paths::delaytime).stopAt(kTimerIdleFrame); }

void installPauseTimer(Stage& stage) {
    stage.addFrameAction(paths::delaytime, kTimerIdleFrame, [](Clip& self) { self.stop(); });
    for (const PauseSetting& p : kPauseSettings) {
        stage.addFrameAction(paths::delaytime, p.endFrame, [](Clip& self) {
            // Without this stop the count would run on from frame 25 to 97 and move the pages
            // again.
            self.stop();
            self.stage().at(paths::txtcon).play();
        });
    }
}

}  // namespace lp::lesson
