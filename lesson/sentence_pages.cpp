#include "lesson/sentence_pages.h"

#include "lesson/operations.h"
#include "lesson/page_table.h"
#include "lesson/paths.h"

namespace lp::lesson {

void installSentencePages(Stage& stage) {
    for (const Page& page : pages()) {
        stage.addFrameAction(paths::txtcon, page.number, [&page](Clip& txtcon) {
            Stage& s = txtcon.stage();
            if (page.titlePage) s.at(paths::lessontitel).stopAt(page.lesson);
            txtcon.stop();  // the page holds until the pause or a control moves it
            playTrackFromSentence(s, page.track, page.number);
            s.at(paths::persons).stopAt(page.portrait);
        });
    }
}

}  // namespace lp::lesson
