#pragma once
// Every number the course build uses to lay out the generated timelines and
// the lesson recordings, in one place so that the look and the timing can be
// tuned without touching the code that applies them. Positions are in the
// coordinates of the symbol they belong to (the root places each symbol),
// except the vocabulary panel, whose symbol stands at the stage's origin.

#include <array>

namespace cb::layout {

// The stage and the frame rate of every timeline.
inline constexpr int kStageWidth = 1920;
inline constexpr int kStageHeight = 1080;
inline constexpr int kFps = 24;
// The stage's colour, which also fills the window around the stage where the
// screen has another shape: the colour of the top and bottom bars, so that
// they run on to the screen's edges. The root scene lays its navy ground
// (kNavy) over the whole stage.
inline constexpr const char* kBackground = "#2D3E63";

// The palette.
inline constexpr const char* kCream = "#F6F1E7";
inline constexpr const char* kNavy = "#1E2A44";
inline constexpr const char* kGold = "#FFC94A";
inline constexpr const char* kSky = "#A8D8FF";
inline constexpr const char* kSlate = "#4A5A7A";
// Coral, deep enough for cream letters on it and for coral headings on
// cream (4.9:1 both ways).
inline constexpr const char* kCoral = "#B83F2A";
inline constexpr const char* kTeal = "#2BB3A3";  // the current lesson, the portrait ring
inline constexpr const char* kInk = "#2D3E63";   // body text on cream
inline constexpr const char* kMist = "#C9D1DE";  // quiet marks on cream
// The sentence's own colour: bright on the sentence panel, and still 4.5:1
// or more on it under each colour swatch.
inline constexpr const char* kReading = "#FFE08A";

// ---- Audio --------------------------------------------------------------

inline constexpr int kSampleRate = 44100;
// Integrated loudness of every sentence (EBU R128) and the true peak that no
// sentence may exceed; a sentence whose peak would pass it is turned down.
inline constexpr double kTargetLufs = -20.0;
inline constexpr double kMaxTruePeakDb = -1.5;
// Trimming: sound counts as speech in a 10 ms window louder than both the
// floor and the loudest window minus the range. Margins keep the soft start
// of a first consonant and the decay of the last sound.
inline constexpr double kTrimWindow = 0.010;
inline constexpr double kTrimFloorDb = -55.0;
inline constexpr double kTrimRangeDb = 40.0;
inline constexpr double kLeadMargin = 0.030;
inline constexpr double kTailMargin = 0.080;
// A pause inside a sentence longer than this is shortened to it.
inline constexpr double kMaxInnerPause = 0.70;
// The sentences of one line are spoken one by one and joined with this
// silence; with the margins kept at either side the pause a listener hears
// is about 0.4 s (a comma inside a sentence keeps the engine's shorter one).
inline constexpr double kSentenceGap = 0.30;
// A yes/no question ends on a rise: the pitch glides up far enough to turn
// the engine's own ending (most fall) into a rise of the target size, but
// never less than the least nor more than the most glide.
inline constexpr double kRiseTarget = 5.0;  // semitones, as pitch.h measures the end
inline constexpr double kRiseLeast = 4.0, kRiseMost = 12.0;
// The glide's length: it sets off where the last stressed syllable ends
// (0.35 s before the voice does, where pitch.h measures the level the end
// is heard against) and reaches its top as the voice ends. A longer glide
// lifted that syllable too, and the end rose only by the difference; it is
// still tried where the short one falls short (a voice whose own fall sets
// off earlier).
inline constexpr double kRiseSeconds = 0.35, kRiseLongSeconds = 0.55;
// The best placed glide is corrected from its measured rise while it falls
// short, until this many glides of that place are measured.
inline constexpr int kRisePasses = 3;
// A voice whose own ending already rises this far is left to rise by
// itself: a neural voice's own question tune is kept as it is.
inline constexpr double kRiseKept = 3.5;

// ---- The lesson tracks ---------------------------------------------------

// The tracks, the pages each speaks and their first sentence frame are the
// lesson's own table (lesson/page_table.h).
// The cue frame is the first frame at or after the end of the speech plus
// this tail (the rounding up to a frame adds less than one frame).
inline constexpr double kCueTail = 0.25;
// Frames of silence after the closing line's cue frame.
inline constexpr int kFramesAfterClosing = 12;

// ---- Sentence pages: txtcon ----------------------------------------------

// The root scene places txtcon on the top left corner of the sentence panel
// (course/ui/main.json draws the panel, with a border 2 px wide). Each page
// covers the panel inside its border with black, which every colour swatch
// leaves black, so that hiding the text uncovers the panel's note that the
// text is hidden. Above the sentence, where the learner is ("Lesson 3 · 5 of
// 22"); the sentence itself centred in the rest of the panel, on balanced
// lines.
inline constexpr double kPagePanelWidth = 1510, kPagePanelHeight = 280, kPagePanelRadius = 28;
inline constexpr double kPagePanelBorder = 2;
inline constexpr const char* kPageBackdrop = "#000000";
inline constexpr double kPageWhereX = 40, kPageWhereY = 14, kPageWhereSize = 24;
inline constexpr double kPageTextX = 40, kPageTextWidth = 1430;
inline constexpr double kPageTextTop = 58, kPageTextBottom = 262;  // the sentence's ink lies between them
inline constexpr double kPageTextSize = 52;
inline constexpr const char* kPageTextColour = kReading;

// ---- Portraits: persons --------------------------------------------------

inline constexpr double kPortraitSize = 340;
// The badge with the speaker's name across the foot of the portrait.
inline constexpr double kNameBadgeWidth = 220, kNameBadgeHeight = 48, kNameBadgeEdge = 3;
inline constexpr double kNameSize = 26;

// ---- Lesson titles: lessontitel ------------------------------------------

inline constexpr double kTitleWidth = 900, kTitleHeight = 110;
inline constexpr double kTitleLessonSize = 26;  // the "Lesson N" line above
inline constexpr double kTitleLessonHeight = 36;
inline constexpr double kTitleSize = 44;
// The title also marks the current lesson in the lesson menu: a teal frame
// around its button, drawn under the menu. Where the root scene places the
// title and the menu (course/ui/main.json), and the menu's buttons.
inline constexpr double kTitleX = 380, kTitleY = 136;
inline constexpr double kMenuX = 24, kMenuY = 150, kMenuStep = 80;
inline constexpr double kMenuButtonWidth = 324, kMenuButtonHeight = 72, kMenuMark = 5, kControlRadius = 16;

// ---- Conversation cards: conver1 -----------------------------------------

// The card labels are the lesson's own table (lesson/page_table.h).
inline constexpr double kCardWidth = 560, kCardHeight = 430, kCardRadius = 24;
inline constexpr double kCardPictureX = 20, kCardPictureY = 20;
inline constexpr double kCardPictureWidth = 520, kCardPictureHeight = 325;
inline constexpr double kCardTextY = 355, kCardTextHeight = 64;
inline constexpr double kCardTextSize = 24;

// ---- How to use the player: lessonmovie ----------------------------------

// The root scene shows the strip at 1.8 times this size; every step is a
// cream card with the control's icon, a title, a line or two, and a row of
// dots for the step shown.
inline constexpr double kStripWidth = 240, kStripHeight = 150, kStripRadius = 9;
inline constexpr double kStripPadding = 14, kStripIcon = 52;
inline constexpr double kStripTitleSize = 20, kStripBodySize = 13;
inline constexpr double kStripDots = 16, kStripDot = 6;  // the dots' row above the foot, their size

// ---- The vocabulary panel: voc -------------------------------------------

// The frames and labels of the ten segments are the panel's own table
// (vocabulary/voc_table.h).
// The panel on the stage, over the lesson's pictures and sentence, clear of
// the lesson menu and of the top and bottom bars so that they stay in
// reach; and how far below its place a page starts when it slides in (and
// ends when it slides out).
inline constexpr double kVocX = 364, kVocY = 126;
inline constexpr double kVocWidth = 1532, kVocHeight = 812, kVocRadius = 28;
inline constexpr double kVocSlide = 60;
inline constexpr double kVocPadding = 40;   // left and right
inline constexpr double kVocTitleTop = 24;  // above the title
inline constexpr double kVocTitleSize = 36;
inline constexpr double kVocRuleY = 88;    // the gold rule under the title row
inline constexpr double kVocRuleGap = 16;  // between the rule and the first word
inline constexpr double kVocBottom = 24;   // below the last word
// One row per word: the headword on the left, its meaning and an example on
// the right. Nothing shrinks: a lesson whose words do not fit one side of
// the panel is split over two, and the course build fails if two are not
// enough.
inline constexpr double kVocWordSize = 32, kVocMeaningSize = 26, kVocExampleSize = 24;
inline constexpr double kVocWordWidth = 330, kVocColumnGap = 30;
inline constexpr double kVocEntryGap = 12;
inline constexpr int kVocMaxSides = 2;
// In the title row, left of the close control: which words a side shows,
// and the control that turns to the other side.
inline constexpr double kVocSideSize = 24, kVocSideWidth = 300;
inline constexpr double kTurnWidth = 280, kTurnHeight = 56, kTurnGap = 24;
inline constexpr double kTurnSlide = 48;  // how far a side slides as it turns
inline constexpr int kTurnFrames = 8;     // a turn takes frames 1..8 (or 9..16 back)
// Andika as pango sets it, as fractions of the font size: a line's ink lies
// between kInkTop and kInkBottom below the top of its box, and the next line
// starts kLineAdvance below it. The vocabulary boxes are sized by these, so
// that what the eye sees stays inside them.
inline constexpr double kInkTop = 0.30, kInkBottom = 1.48, kLineAdvance = 1.62;
// The close control in the panel's top right corner.
inline constexpr double kCloseSize = 64, kCloseInset = 20;
inline constexpr int kCloseFrames = 12;  // hover in on frames 1..6, out on 7..12

// What an open panel dims behind it: the stage between the bars, right of
// the lesson menu (which stays live and undimmed). It takes the pointer, so
// that what it dims shows no hover look; no control lies under it that the
// panel itself does not cover.
inline constexpr double kScrimX = 356, kScrimY = 124, kScrimWidth = 1920 - kScrimX, kScrimHeight = 948 - kScrimY;
inline constexpr const char* kScrim = "#1E2A44B8";

// ---- The about panel: aboutt ----------------------------------------------

// The frames are the panel's own table (shell/about_table.h). The page on
// the stage, the slide of its entrance and exit, and its text: a title with
// the level on a badge beside it, then two columns of sections.
// It stands between the bars, right of the lesson menu, so that it cuts
// through no label, and nothing live is left under its scrim.
inline constexpr double kAboutX = 372, kAboutY = 130;
inline constexpr double kAboutWidth = 1532, kAboutHeight = 814, kAboutRadius = 28;
inline constexpr double kAboutSlide = 60;
inline constexpr double kAboutPadding = 48;
inline constexpr double kAboutTitleSize = 42, kAboutTitleHeight = 64;
inline constexpr double kAboutBadgeSize = 24, kAboutBadgeHeight = 42;
inline constexpr double kAboutColumnGap = 64;
inline constexpr double kAboutHeadingSize = 30, kAboutBodySize = 26;
inline constexpr double kAboutBlockGap = 10, kAboutSectionGap = 26;
inline constexpr double kAboutBullet = 10, kAboutItemIndent = 30;
// The distance Pango sets between the lines of Andika: 1.63 of the size,
// measured (kLineHeight below is less than that).
inline constexpr double kAboutLineHeight = 1.63;

// The line height that boxes of one line are given, as a fraction of the
// font size (Andika); widths are measured (text_measure.h).
inline constexpr double kLineHeight = 1.28;

}  // namespace cb::layout
