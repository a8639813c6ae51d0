#pragma once
// The grammar stages stageg1 to stageg6 inside stageg and their slide decks
// gramar1 to gramar6: the stage frames, the slides of each deck and what
// each slide does on entry. Plain data, checked as it compiles; the course
// build lays the stages and decks out from it.

#include <array>
#include <string>

#include "grammar/board_table.h"

namespace lp::grammar {

// A stage: frame 1 idle (stop); "g1" on frame 2, which stops all narration;
// open on frame 11 (stop); "g2" on frame 12; the reset frame stops all
// narration and puts the deck on slide 1; it plays on to its last frame and
// round to frame 1.
inline constexpr int kStageIdle = 1;
inline constexpr int kStageOpening = 2;
inline constexpr int kStageOpen = 11;
inline constexpr int kStageOpenLabelFrame = 2;    // "g1"
inline constexpr int kStageCloseLabelFrame = 12;  // "g2"
inline constexpr int kStageFrames = 22;

// The commands a slide sends to a narration clip.
enum class Narrate { None, FromStart, FromLabel, HoldAtStart };
inline constexpr int kNarrationStart = 2;  // where narration begins, and where a hold keeps it

struct NarrationCommand {
    Narrate what = Narrate::None;
    const char* clip = nullptr;
    const char* label = nullptr;  // FromLabel
};

// What a content slide does on entry, in order: registrations, then the
// narration commands (in the order given).
struct SlideAction {
    bool wiresNext = false, wiresPrev = false, wiresSecondNext = false;
    std::array<NarrationCommand, 2> commands{};
};

inline constexpr int kMaxSlides = 7;

struct Deck {
    const char* stage;  // stagegN inside stageg
    const char* deck;   // gramarN inside the stage
    int slides;
    int resetFrame;
    std::array<const char*, 2> narration;  // its narration clips, in turn
    // Slide n's action at [n - 1]; slide 1 is the same in every deck.
    std::array<SlideAction, kMaxSlides> actions;
};

namespace detail {
constexpr NarrationCommand from2(const char* c) { return {Narrate::FromStart, c, nullptr}; }
constexpr NarrationCommand fromLabel(const char* c, const char* l) { return {Narrate::FromLabel, c, l}; }
constexpr NarrationCommand hold(const char* c) { return {Narrate::HoldAtStart, c, nullptr}; }
constexpr SlideAction first(NarrationCommand a, NarrationCommand b = {}) { return {true, false, false, {a, b}}; }
constexpr SlideAction back(NarrationCommand a, NarrationCommand b = {}) { return {false, true, false, {a, b}}; }
constexpr SlideAction plain(NarrationCommand a, NarrationCommand b = {}) { return {false, false, false, {a, b}}; }
}  // namespace detail

inline constexpr int kDecks = 6;
inline constexpr std::array<Deck, kDecks> kDecksTable{{
    {"stageg1",
     "gramar1",
     5,
     13,
     {"l1", nullptr},
     {{{},
       detail::first(detail::from2("l1")),
       detail::back(detail::fromLabel("l1", "l1")),
       detail::plain(detail::fromLabel("l1", "l2")),
       detail::plain(detail::fromLabel("l1", "l3"))}}},
    {"stageg2",
     "gramar2",
     7,
     12,
     {"l2", "l4p2"},
     {{{},
       detail::first(detail::from2("l2")),
       detail::plain(detail::fromLabel("l2", "l1"), detail::hold("l4p2")),
       detail::plain(detail::hold("l2"), detail::from2("l4p2")),
       detail::plain(detail::fromLabel("l4p2", "l3")),
       detail::plain(detail::fromLabel("l4p2", "l4")),
       detail::back(detail::fromLabel("l4p2", "l5"))}}},
    {"stageg3",
     "gramar3",
     5,
     12,
     {"l3", "l4p3"},
     {{{},
       detail::first(detail::from2("l3"), detail::hold("l4p3")),
       detail::back(detail::hold("l3"), detail::from2("l4p3")),
       detail::plain(detail::fromLabel("l4p3", "l3")),
       detail::plain(detail::fromLabel("l4p3", "l4"))}}},
    {"stageg4",
     "gramar4",
     3,
     13,
     {"l4p1", nullptr},
     {{{}, detail::first(detail::from2("l4p1")), detail::back(detail::fromLabel("l4p1", "l1"))}}},
    {"stageg5",
     "gramar5",
     5,
     12,
     {"l5", nullptr},
     {{{},
       detail::first(detail::from2("l5")),
       detail::back(detail::fromLabel("l5", "l1")),
       detail::plain(detail::fromLabel("l5", "l2")),
       detail::plain(detail::fromLabel("l5", "l3"))}}},
    {"stageg6",
     "gramar6",
     3,
     12,
     {"l6", nullptr},
     {{{}, detail::first(detail::from2("l6")), {false, true, true, {detail::fromLabel("l6", "l1"), {}}}}}},
}};

// The deck's controls, the same child on every slide that shows it.
inline constexpr const char* kStartControl = "startg";
inline constexpr const char* kNextControl = "nextgarmar6";
inline constexpr const char* kPrevControl = "Prevgarmar6";
// Named clips in the decks that nothing drives.
inline constexpr const char* kIdleInDeck4 = "z2";
inline constexpr std::array<const char*, 2> kIdleInDeck5{"d1", "s2"};

// Stage n (1 to 6), its deck and its controls.
inline const Deck& deck(int n) { return kDecksTable[static_cast<std::size_t>(n - 1)]; }
inline std::string stagePath(int n) { return std::string(paths::stageg) + "/" + deck(n).stage; }
inline std::string deckPath(int n) { return stagePath(n) + "/" + deck(n).deck; }
inline std::string deckControl(int n, const char* control) { return deckPath(n) + "/" + control; }

namespace detail {
constexpr bool decksKeepTheirShape() {
    for (const Deck& d : kDecksTable) {
        if (d.slides < 3 || d.slides > kMaxSlides) return false;
        if (d.resetFrame <= kStageOpen || d.resetFrame < kStageCloseLabelFrame || d.resetFrame >= kStageFrames)
            return false;
        // Slide 2 wires the next control and starts the first clip from frame 2.
        const SlideAction& s2 = d.actions[1];
        if (!s2.wiresNext || s2.commands[0].what != Narrate::FromStart) return false;
        int prev = 0;
        for (int s = 2; s <= d.slides; ++s) prev += d.actions[static_cast<std::size_t>(s - 1)].wiresPrev;
        if (prev != 1) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::decksKeepTheirShape(),
              "each deck has 3 to 7 slides, resets after it stands open, starts on slide 2, wires previous once");
static_assert(kStageOpenLabelFrame == kStageOpening && kStageCloseLabelFrame > kStageOpen,
              "g1 opens from any state; g2 lies after the open frame and no later than the reset");

}  // namespace lp::grammar
