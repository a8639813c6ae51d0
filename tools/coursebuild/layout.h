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
inline constexpr const char* kBackground = "#1E2A44";

// The palette.
inline constexpr const char* kCream = "#F6F1E7";
inline constexpr const char* kNavy = "#1E2A44";
inline constexpr const char* kGold = "#FFC94A";
inline constexpr const char* kSky = "#A8D8FF";
inline constexpr const char* kSlate = "#4A5A7A";
inline constexpr const char* kCoral = "#E8553A";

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
// A yes/no question ends on a rise: over the last stretch of the sentence
// (roughly its last stressed syllable on) the pitch glides up far enough to
// turn the engine's own ending (most fall) into a rise of the target size,
// but never less than the least nor more than the most glide.
inline constexpr double kRiseTarget = 5.0;  // semitones, as pitch.h measures the end
inline constexpr double kRiseLeast = 4.0, kRiseMost = 12.0;
inline constexpr double kRiseSeconds = 0.55;
// The rise is measured on the result and the glide corrected, at most this
// many times in all.
inline constexpr int kRisePasses = 3;

// ---- The lesson tracks ---------------------------------------------------

// The tracks, the pages each speaks and their first sentence frame are the
// lesson's own table (lesson/page_table.h).
// The cue frame is the first frame at or after the end of the speech plus
// this tail (the rounding up to a frame adds less than one frame).
inline constexpr double kCueTail = 0.25;
// Frames of silence after the closing line's cue frame.
inline constexpr int kFramesAfterClosing = 12;

// ---- Sentence pages: txtcon ----------------------------------------------

inline constexpr double kPageTextWidth = 1430, kPageTextHeight = 240;
inline constexpr double kPageTextSize = 52;
inline constexpr const char* kPageTextColour = kSky;

// ---- Portraits: persons --------------------------------------------------

inline constexpr double kPortraitSize = 340;
// The badge with the speaker's name across the foot of the portrait.
inline constexpr double kNameBadgeWidth = 220, kNameBadgeHeight = 48;
inline constexpr double kNameSize = 26;

// ---- Lesson titles: lessontitel ------------------------------------------

inline constexpr double kTitleWidth = 900, kTitleHeight = 110;
inline constexpr double kTitleLessonSize = 26;  // the "Lesson N" line above
inline constexpr double kTitleLessonHeight = 36;
inline constexpr double kTitleSize = 44;

// ---- Conversation cards: conver1 -----------------------------------------

// The card labels are the lesson's own table (lesson/page_table.h).
inline constexpr double kCardWidth = 560, kCardHeight = 430, kCardRadius = 24;
inline constexpr double kCardPictureX = 20, kCardPictureY = 20;
inline constexpr double kCardPictureWidth = 520, kCardPictureHeight = 325;
inline constexpr double kCardTextY = 355, kCardTextHeight = 64;
inline constexpr double kCardTextSize = 24;

// ---- The strip of lesson pictures: lessonmovie ---------------------------

inline constexpr double kStripWidth = 240, kStripHeight = 150;
inline constexpr double kStripBadge = 44;
inline constexpr double kStripBadgeTextSize = 26;

// ---- The vocabulary panel: voc -------------------------------------------

// The frames and labels of the ten segments are the panel's own table
// (vocabulary/voc_table.h).
// The panel on the stage, and how far below its place a page starts when it
// slides in (and ends when it slides out).
inline constexpr double kVocX = 210, kVocY = 118;
inline constexpr double kVocWidth = 1500, kVocHeight = 830, kVocRadius = 28;
inline constexpr double kVocSlide = 60;
inline constexpr double kVocPadding = 48;
inline constexpr double kVocTitleSize = 40, kVocTitleHeight = 64;
inline constexpr double kVocColumnGap = 56;
// Sizes of a word, its meaning and its example; all three shrink together
// when a page's words do not fit.
inline constexpr double kVocWordSize = 28, kVocLineSize = 21;
inline constexpr double kVocMinScale = 0.6;
inline constexpr double kVocEntryGap = 14;
// The close control in the panel's top right corner.
inline constexpr double kCloseSize = 64, kCloseInset = 20;
inline constexpr int kCloseFrames = 12;  // hover in on frames 1..6, out on 7..12

// Text metrics used to wrap text for layout: the average advance of a
// character and the line height, as fractions of the font size (Andika).
inline constexpr double kAdvance = 0.50, kLineHeight = 1.28;

}  // namespace cb::layout
