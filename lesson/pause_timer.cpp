#include "lesson/pause_timer.h"

#include <string>

namespace lp::lesson {

void startPauseForSetting(Stage& stage) {
    const std::string& setting = stage.at("timerr").currentLabel();
    for (const char* t : {"t1", "t2", "t3", "t4"}) {
        if (setting == t) {
            stage.at(kDelayTime).playFrom(t);
            return;
        }
    }
}

void resetPauseTimer(Stage& stage) { stage.at(kDelayTime).stopAt(1); }

void installPauseTimer(Stage& stage) {
    stage.addFrameAction(kDelayTime, 1, [](Clip& self) { self.stop(); });
    for (int end : kPauseEnds) {
        stage.addFrameAction(kDelayTime, end, [](Clip& self) {
            self.stop();
            self.stage().at("txtcon").play();
        });
    }
}

}  // namespace lp::lesson
