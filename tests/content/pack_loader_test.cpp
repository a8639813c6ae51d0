// The course pack loader: the mini fixture loads with every value in place,
// and each kind of broken pack ends the load with the one fault it holds.

#include "content/pack_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../temp_dir.h"
#include "runtime/stage.h"

namespace fs = std::filesystem;
using lp::Colour;
using lp::ImageGraphic;
using lp::LoadError;
using lp::PackDef;
using lp::RectGraphic;
using lp::SymbolKind;
using lp::TextGraphic;
using lp::test::TempDir;

namespace {

// LP_FIXTURES is a macro that must come from the build, since nothing here defines it. The tests
// read this folder or link to it, and make their edits in a TempPack copy, so one case cannot
// spoil the pack that the next one starts from.
fs::path fixture() { return fs::path(LP_FIXTURES) / "mini"; }

// Turns a load result into text for a failed assertion. A LoadError gives its one-line form. A
// PackDef gives a fixed sentence, because a test that wanted a fault has no error to print.
std::string describe(const std::variant<PackDef, LoadError>& r) {
    if (const auto* e = std::get_if<LoadError>(&r)) return e->oneLine();
    return "the pack loaded";
}

// Binary mode keeps the bytes as they are, which the PNG and FLAC helpers rely on. A file that
// cannot be opened gives an empty string and no error here, so a misspelt name in patch() first
// shows up as a JSON parse failure.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the parent folders first, so a case can add "melodies/1.json" to a pack that has no such
// folder. Existing content is replaced, not appended to.
void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary that is destroyed at the end of this statement. The bytes are
    // therefore flushed and the file closed before a later line loads the pack.
    std::ofstream(p, std::ios::binary) << bytes;
}

// A 16-bit mono PCM WAV of silence at `rate`.
std::string wav(std::uint32_t rate) {
    // One mono 16-bit sample takes two bytes, so 64 samples make 128 data bytes. Both size fields
    // below are derived from this number and must stay in step with it.
    const std::uint32_t samples = 64, dataBytes = samples * 2;
    std::string out;
    // WAV numbers are little-endian: the lowest byte goes out first, whatever the byte order of
    // the machine. A rate of 48000 is 0xBB80 and is written as 80 BB 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The 16-bit counterpart, low byte first again: 16 is written as 10 00.
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // with its header, 8 for the data chunk's header, then the samples. With 128 data bytes that
    // is 36 + 128 = 164.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    // Length of the format chunk's body: the six fields written next take 2 + 2 + 4 + 4 + 2 + 2 =
    // 16 bytes.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second: the rate times one channel times two bytes, so 48000 Hz gives 96000.
    u32(rate * 2);
    // Bytes per sample frame, which is two for one 16-bit channel. This and the 16 bits per sample
    // below have to agree with the byte rate above.
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    // A zero sample is silence in signed 16-bit PCM. The count matches the chunk size written just
    // before, so the file is well formed and its rate is what a case can test.
    out.append(dataBytes, '\0');
    return out;
}

// A copy of the mini fixture in a fresh temporary folder, removed afterwards.
class TempPack {
public:
    // Copies what lies inside the fixture folder, not the folder itself, so pack.json ends up
    // directly under dir(). The recursive option is needed to bring images, fonts and sounds
    // along.
    TempPack() : tmp_("lp-pack"), dir_(tmp_.path()) { fs::copy(fixture(), dir_, fs::copy_options::recursive); }

    // Each object stands for one folder on disk. A copy would name the same folder twice, and its
    // removal by one owner would pull it away from the other.
    TempPack(const TempPack&) = delete;
    TempPack& operator=(const TempPack&) = delete;

    // Refers to a member, so the path is to be used while the TempPack lives. The tests keep the
    // pack in a local variable until their checks are done.
    const fs::path& dir() const { return dir_; }

    // Applies a JSON merge patch (RFC 7396) to one of the pack's files.
    void patch(const std::string& file, const std::string& patch) const {
        // The file is parsed before it is patched, so this works only while it holds valid JSON. A
        // case that damages a JSON file therefore has to do so without a later patch of that file.
        nlohmann::json j = nlohmann::json::parse(readFile(dir_ / file));
        // In a merge patch null removes a key, objects merge key by key, and a list replaces the
        // old list whole. So {"root": null} drops the root, while a new "items" list leaves none
        // of the fixture's items behind, which is why the expected messages can speak of items[0].
        j.merge_patch(nlohmann::json::parse(patch));
        // The text is written out afresh, so the layout and byte offsets of the old file are gone.
        // Duplicate keys and malformed text cannot pass through here either, which is why such
        // cases write their text directly with `replace`.
        writeFile(dir_ / file, j.dump(2));
    }

private:
    // Declared before dir_ because members are initialised in the order of declaration and dir_ is
    // built from tmp_.path(). Swapping the two would read an object that does not exist yet.
    TempDir tmp_;
    fs::path dir_;
};

// Shorthand for std::get with the variant's type deduced. If the value holds another alternative
// it throws std::bad_variant_access, which ends the test as a failure. The reference points into
// `v` and lasts as long as `v` does.
template <class T, class V>
const T& as(const V& v) {
    return std::get<T>(v);
}

}  // namespace

// The expected values are spelled out here and not read from the fixture's JSON, so a change to
// the mini pack needs a matching change in this test. Other tests lean on the same facts, such as
// the 20 frames of "main" and the label "on" at frame 6 of "glow".
TEST(PackLoader, MiniFixtureLoadsWithEveryValue) {
    auto loaded = lp::loadPack(fixture().string());
    // This must be an ASSERT: the next line takes the PackDef out of the variant and would throw
    // on a LoadError, hiding the loader's own message.
    ASSERT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
    const PackDef& p = std::get<PackDef>(loaded);

    // The loaded pack stores its folder in canonical form, absolute and with symbolic links
    // resolved, so the fixture path has to be put through the same step before comparing.
    EXPECT_EQ(p.dir, fs::canonical(fixture()).string());
    EXPECT_EQ(p.stage.width, 320);
    EXPECT_EQ(p.stage.height, 240);
    EXPECT_EQ(p.stage.fps, 24);
    EXPECT_EQ(p.stage.background, (Colour{0x1E, 0x2A, 0x44, 255}));
    ASSERT_EQ(p.fonts.size(), 1u);
    EXPECT_EQ(p.fonts[0].family, "Andika");
    EXPECT_EQ(p.fonts[0].file, "fonts/Andika-Regular.ttf");
    EXPECT_FALSE(p.fonts[0].bold);
    EXPECT_EQ(p.settings, (std::map<std::string, std::string>{{"socialUrl", "https://example.org/social"},
                                                              {"websiteUrl", "https://example.org"}}));
    ASSERT_EQ(p.sounds.count("tone"), 1u);
    EXPECT_EQ(p.sounds.at("tone").id, "tone");
    EXPECT_EQ(p.sounds.at("tone").file, "sounds/tone.wav");
    EXPECT_EQ(p.root, "main");
    std::vector<std::string> names;
    // The names are gathered in iteration order and compared with an alphabetical list, so the
    // check also depends on the symbols being visited in name order. The loop confirms that a
    // symbol's own name equals the key it is stored under.
    for (const auto& [name, s] : p.symbols) {
        names.push_back(name);
        EXPECT_EQ(s.name, name);
        // A frame carries at most one label, so turning name-to-frame into frame-to-name loses
        // nothing and both tables have the same size. The broken pack TwoLabelsOnOneFrame covers
        // the refusal that keeps this true.
        EXPECT_EQ(s.labelsByFrame.size(), s.labels.size()) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ball", "caption", "glow", "main", "nameField", "okButton", "track",
                                               "volume"}));

    // The root timeline: labels, marks, stops and its display list.
    const lp::SymbolDef& main = *p.symbol("main");
    EXPECT_EQ(main.file, "pack.json");
    EXPECT_EQ(main.kind, SymbolKind::Clip);
    EXPECT_EQ(main.frames, 20);
    EXPECT_EQ(main.labels, (std::map<std::string, int>{{"start", 1}, {"middle", 10}, {"end", 20}}));
    // labelOf answers for the exact frame only. Frame 1 gives "start", but frame 2 gives an empty
    // string and not the label last passed.
    EXPECT_EQ(main.labelOf(1), "start");
    EXPECT_EQ(main.labelOf(2), "");
    EXPECT_EQ(main.labelOf(10), "middle");
    EXPECT_EQ(main.labelOf(20), "end");
    EXPECT_EQ(main.marks, (std::map<std::string, std::vector<int>>{{"cue", {5, 15}}}));
    // A stop is listed by frame number, and the end label sits on the same frame 20.
    EXPECT_EQ(main.stopFrames, (std::vector<int>{20}));
    EXPECT_FALSE(main.startsStopped);
    // Guards the indexing below: with fewer items, main.items[5] would read past the end of the
    // list.
    ASSERT_EQ(main.items.size(), 10u);

    const lp::Item& backdrop = main.items[0];
    EXPECT_FALSE(backdrop.pointer);
    EXPECT_EQ(backdrop.from, 1);
    EXPECT_EQ(backdrop.to, 20);
    EXPECT_EQ(as<RectGraphic>(backdrop.graphic).fill, (Colour{255, 255, 255, 255}));
    // The stroke is optional, and an item that gives none has an empty value here and not a
    // transparent colour.
    EXPECT_FALSE(as<RectGraphic>(backdrop.graphic).stroke);

    // A picture without a size takes its own: the PNG is 16 x 8.
    const lp::Item& logo = main.items[1];
    EXPECT_TRUE(logo.pointer);
    EXPECT_EQ(as<ImageGraphic>(logo.graphic).file, "images/logo.png");
    EXPECT_EQ(as<ImageGraphic>(logo.graphic).width, 16);
    EXPECT_EQ(as<ImageGraphic>(logo.graphic).height, 8);
    ASSERT_EQ(logo.keys.size(), 1u);
    EXPECT_EQ(logo.keys[0].frame, 1);
    EXPECT_EQ(logo.keys[0].x, 8);
    EXPECT_EQ(logo.keys[0].y, 8);

    const TextGraphic& hello = as<TextGraphic>(main.items[2].graphic);
    EXPECT_EQ(hello.text, "Hello");
    EXPECT_EQ(hello.style.font, "Andika");
    EXPECT_EQ(hello.style.size, 18);
    EXPECT_EQ(hello.style.colour, (Colour{0x20, 0x20, 0x20, 255}));
    EXPECT_EQ(hello.style.align, lp::TextAlign::Left);
    EXPECT_EQ(hello.style.width, 200);
    EXPECT_EQ(hello.style.height, 30);

    // Tweened keys: values a key leaves out are the item's own (x 10, y 100,
    // alpha 0.5), not the previous key's.
    const lp::Item& ball = main.items[3];
    EXPECT_EQ(ball.name, "ball");
    EXPECT_EQ(ball.symbol, "ball");
    EXPECT_EQ(ball.from, 5);
    EXPECT_EQ(ball.to, 15);
    // Has to stop the test on a wrong count, because the loop below reads keys 0 to 2 without a
    // check of its own.
    ASSERT_EQ(ball.keys.size(), 3u);
    // One expected key, with the fields in the order in which the rows of `want` list them.
    struct K {
        int frame;
        double x, y, scaleX, scaleY, alpha;
    };
    // The third row shows the fallback: its x is 10 although the key on frame 10 has x 100, and
    // its alpha is 0.5 although that key has 1. The numbers have exact binary forms, so plain
    // equality is enough.
    const K want[] = {{5, 0, 100, 1, 1, 0}, {10, 100, 100, 1, 1, 1}, {15, 10, 100, 2, 2, 0.5}};
    for (std::size_t i = 0; i < 3; ++i) {
        const lp::Keyframe& k = ball.keys[i];
        EXPECT_EQ(k.frame, want[i].frame) << i;
        EXPECT_EQ(k.x, want[i].x) << i;
        EXPECT_EQ(k.y, want[i].y) << i;
        EXPECT_EQ(k.scaleX, want[i].scaleX) << i;
        EXPECT_EQ(k.scaleY, want[i].scaleY) << i;
        EXPECT_EQ(k.alpha, want[i].alpha) << i;
    }

    // An item without keys gets one, on its first frame.
    const lp::Item& ok = main.items[5];
    EXPECT_EQ(ok.from, 10);
    ASSERT_EQ(ok.keys.size(), 1u);
    EXPECT_EQ(ok.keys[0].frame, 10);
    EXPECT_EQ(ok.keys[0].x, 20);
    EXPECT_EQ(ok.keys[0].y, 180);
    EXPECT_EQ(ok.keys[0].alpha, 1);

    const lp::SymbolDef& ballSym = *p.symbol("ball");
    EXPECT_EQ(ballSym.file, "lesson.json");
    EXPECT_EQ(ballSym.frames, 4);
    EXPECT_EQ(as<ImageGraphic>(ballSym.items[0].graphic).width, 24);  // given, not the SVG's own 32

    const lp::SymbolDef& glow = *p.symbol("glow");
    // The clip waits at its start and has a stop on frame 6, the frame labelled "on", so the label
    // and the resting place coincide.
    EXPECT_TRUE(glow.startsStopped);
    EXPECT_EQ(glow.frames, 6);
    EXPECT_EQ(glow.labelOf(6), "on");
    EXPECT_EQ(glow.stopFrames, (std::vector<int>{6}));
    ASSERT_EQ(glow.items[0].keys.size(), 2u);
    EXPECT_EQ(glow.items[0].keys[0].alpha, 0);
    EXPECT_EQ(glow.items[0].keys[1].alpha, 1);

    // A button: one frame, three looks; a stroke without a width is 1 wide.
    const lp::SymbolDef& button = *p.symbol("okButton");
    EXPECT_EQ(button.kind, SymbolKind::Button);
    EXPECT_EQ(button.frames, 1);
    // The three looks are separate lists, and the checks below read their first two entries, so
    // each count is asserted before it is used.
    ASSERT_EQ(button.looks.up.size(), 2u);
    ASSERT_EQ(button.looks.over.size(), 2u);
    ASSERT_EQ(button.looks.down.size(), 2u);
    const auto& upRect = as<RectGraphic>(button.looks.up[0].graphic);
    EXPECT_EQ(upRect.stroke, (Colour{0x88, 0x88, 0x88, 255}));
    // Three cases of stroke width: the up look leaves it out and gets 1, the over look has 2, and
    // the down look has 0.
    EXPECT_EQ(upRect.strokeWidth, 1);
    EXPECT_EQ(as<RectGraphic>(button.looks.over[0].graphic).strokeWidth, 2);
    EXPECT_EQ(as<RectGraphic>(button.looks.down[0].graphic).strokeWidth, 0);
    EXPECT_EQ(as<TextGraphic>(button.looks.down[1].graphic).style.align, lp::TextAlign::Centre);
    // Items of a look carry keys just like items of a timeline. Here the text of the down look
    // sits at y 1.
    EXPECT_EQ(button.looks.down[1].keys[0].y, 1);

    const lp::SymbolDef& name = *p.symbol("nameField");
    EXPECT_EQ(name.kind, SymbolKind::TextField);
    EXPECT_TRUE(name.field.input);
    EXPECT_EQ(name.field.text, "");
    // The background of a field is optional and may be partly transparent: its fourth component,
    // alpha, is 0xCC here, while the caption below has no background at all.
    EXPECT_EQ(name.field.background, (Colour{255, 255, 255, 0xCC}));
    EXPECT_EQ(name.field.style.size, 16);
    EXPECT_EQ(name.field.style.width, 180);

    const lp::SymbolDef& caption = *p.symbol("caption");
    EXPECT_FALSE(caption.field.input);
    EXPECT_EQ(caption.field.text, "Listen.");
    EXPECT_FALSE(caption.field.background);
    EXPECT_EQ(caption.field.style.colour, (Colour{255, 255, 255, 255}));
    EXPECT_EQ(caption.field.style.align, lp::TextAlign::Centre);

    const lp::SymbolDef& volume = *p.symbol("volume");
    EXPECT_EQ(volume.kind, SymbolKind::Slider);
    EXPECT_EQ(volume.slider.min, 0);
    EXPECT_EQ(volume.slider.max, 1);
    // Exact equality works for 0.8 because the same decimal text gives the same double, provided
    // that the loader stores the number without doing arithmetic on it.
    EXPECT_EQ(volume.slider.value, 0.8);
    EXPECT_EQ(volume.slider.width, 160);
    EXPECT_EQ(volume.slider.height, 16);
    EXPECT_EQ(volume.slider.track, (Colour{0xCC, 0xCC, 0xCC, 255}));
    EXPECT_EQ(volume.slider.fill, (Colour{0x40, 0x80, 0xFF, 255}));
    EXPECT_EQ(volume.slider.thumb, (Colour{255, 255, 255, 255}));

    const lp::SymbolDef& track = *p.symbol("track");
    // The timeline refers to its sound by the key in the pack's sounds table, not by file name.
    // The broken packs show two rules for this pairing: the key must exist, and the sound may not
    // be too short for the frames.
    EXPECT_EQ(track.sound, "tone");
    EXPECT_EQ(track.frames, 12);
    EXPECT_EQ(track.marks.at("cue"), (std::vector<int>{1, 7}));
    EXPECT_EQ(track.stopFrames, (std::vector<int>{12}));
}

// A sentence's melody: the speaker's pitch frames and word starts, by page.
TEST(PackLoader, MelodiesLoadByPage) {
    // The mini fixture's own checks say nothing about melodies, so this test adds one to a copy:
    // first the melody file, then the entry in pack.json that points to it. Both must be on disk
    // before the load.
    TempPack pack;
    // The pitches stand one hop apart, so three values at 0.01 s cover 0.03 s and the word at 0.01
    // lies inside. A pitch of 0 is accepted beside the range 20 to 2000 Hz.
    writeFile(pack.dir() / "melodies/7.json",
              R"({"hop": 0.01, "hz": [0, 181.5, 0], "words": [{"text": "Hello,", "at": 0.01}]})");
    pack.patch("pack.json", R"({"melodies": {"7": "melodies/7.json"}})");
    auto loaded = lp::loadPack(pack.dir().string());
    ASSERT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
    const PackDef& p = std::get<PackDef>(loaded);
    ASSERT_EQ(p.melodies.size(), 1u);
    // JSON keys are strings, but the loaded table is keyed by number: "7" becomes 7. The loader
    // refuses "01", so two spellings cannot stand for one page.
    const lp::MelodyDef& m = p.melodies.at(7);
    EXPECT_EQ(m.hz, (std::vector<double>{0, 181.5, 0}));
    ASSERT_EQ(m.words.size(), 1u);
    EXPECT_EQ(m.words[0].text, "Hello,");
    EXPECT_DOUBLE_EQ(m.words[0].seconds, 0.01);
}

TEST(PackLoader, LeftOutValuesTakeTheirDefaults) {
    TempPack pack;
    // Null takes the background out of the file, so the loader has to supply it. The stops are
    // given out of order on purpose: they are accepted and sorted, whereas the frames of a mark in
    // the wrong order end the load.
    pack.patch("pack.json", R"({"stage": {"background": null}, "symbols": {"main": {"stops": [20, 5, 12]}}})");
    // Each null removes one key. The slider loses its value while its min moves to -2, so a
    // fallback to 0 or to the old 0.8 would be noticed. The new "ball" list replaces the old one
    // and gives no picture size. "caption" has its kind and its field keys taken away, since a
    // clip with leftover field keys would fail as having unknown keys.
    pack.patch("lesson.json", R"({"symbols": {
        "okButton": {"over": null, "down": null},
        "volume": {"value": null, "min": -2},
        "ball": {"items": [{"image": {"file": "images/ball.svg"}}]},
        "caption": {"kind": null, "text": null, "font": null, "size": null, "colour": null, "align": null,
                    "width": null, "height": null}}})");
    auto loaded = lp::loadPack(pack.dir().string());
    ASSERT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
    const PackDef& p = std::get<PackDef>(loaded);

    // Compared with a default-constructed StageDef and not with a literal colour, so the check
    // follows the default if that is changed.
    EXPECT_EQ(p.stage.background, lp::StageDef{}.background);
    EXPECT_EQ(p.symbol("main")->stopFrames, (std::vector<int>{5, 12, 20}));  // sorted
    const lp::ButtonLooks& looks = p.symbol("okButton")->looks;
    // Looks that are left out take the place of the up look: same number of items and the same
    // fill. The sizes are asserted first because index 0 is read next.
    ASSERT_EQ(looks.over.size(), looks.up.size());
    ASSERT_EQ(looks.down.size(), looks.up.size());
    EXPECT_EQ(as<RectGraphic>(looks.over[0].graphic).fill, as<RectGraphic>(looks.up[0].graphic).fill);
    EXPECT_EQ(p.symbol("volume")->slider.value, -2);  // the min
    const auto& svg = as<ImageGraphic>(p.symbol("ball")->items[0].graphic);
    EXPECT_EQ(svg.width, 32);  // the SVG's own size
    EXPECT_EQ(svg.height, 32);
    // A symbol without a kind is a one-frame clip.
    const lp::SymbolDef& bare = *p.symbol("caption");
    EXPECT_EQ(bare.kind, SymbolKind::Clip);
    EXPECT_EQ(bare.frames, 1);
    EXPECT_TRUE(bare.labelsByFrame.empty());
    EXPECT_TRUE(bare.items.empty());
}

TEST(PackLoader, AClipCanStartStoppedOnAFrameOrALabel) {
    // The first member is raw JSON text that is pasted into the patch, which is why the label
    // carries its own quotes: 3 stays a number and "on" a string. The label resolves to frame 6,
    // where the fixture puts it.
    const std::pair<std::string, int> cases[] = {{"3", 3}, {"\"on\"", 6}};
    for (const auto& [value, frame] : cases) {
        SCOPED_TRACE(value);
        TempPack pack;
        // startsStopped has to be removed, because the fixture sets it on "glow" and a symbol that
        // gives both keys is refused.
        pack.patch("lesson.json",
                   R"({"symbols": {"glow": {"startsStopped": null, "startsStoppedAt": )" + value + "}}}");
        auto loaded = lp::loadPack(pack.dir().string());
        ASSERT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
        const lp::SymbolDef& glow = *std::get<PackDef>(loaded).symbol("glow");
        // Giving a start frame is enough to make the clip start stopped, with no second key
        // needed.
        EXPECT_TRUE(glow.startsStopped);
        EXPECT_EQ(glow.startFrame, frame);
    }
}

TEST(PackLoader, SymbolicLinkThatStaysInsideThePackIsAccepted) {
    TempPack pack;
    // A relative link target is resolved from the folder that holds the link, so "logo.png" means
    // images/logo.png inside the pack. The outcome shows that a link as such is no fault; what
    // counts is where it ends.
    fs::create_symlink("logo.png", pack.dir() / "images" / "alias.png");
    pack.patch("lesson.json", R"({"symbols": {"ball": {"items": [{"image": {"file": "images/alias.png"}}]}}})");
    auto loaded = lp::loadPack(pack.dir().string());
    EXPECT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
}

// A thousand timelines of 100,000 empty frames, all on the root: a small
// file whose cost follows its labels and items, not its frame counts.
TEST(PackLoader, LongEmptyTimelinesCostWhatTheyHold) {
    TempPack pack;
    nlohmann::json symbols = nlohmann::json::object(), items = nlohmann::json::array();
    // Storing something per frame would mean 1000 x 100,000 = 100 million entries for these
    // symbols. They hold one label each, so a loader that stores labels by frame needs a thousand.
    for (int i = 0; i < 1000; ++i) {
        std::string name = "long" + std::to_string(i);
        symbols[name] = {{"frames", 100000}, {"labels", {{"end", 100000}}}};
        items.push_back({{"child", "c" + std::to_string(i)}, {"symbol", name}});
    }
    // The new root gives no frame count and so has one frame, on which the thousand children stand
    // together. The children still run along their own timelines.
    symbols["main"] = {{"items", items}};
    pack.patch("lesson.json", nlohmann::json{{"symbols", symbols}}.dump());
    // Takes "main" out of pack.json, because lesson.json now defines it. With both in place the
    // load would end with the fault that a symbol is already defined.
    pack.patch("pack.json", R"({"symbols": {"main": null}})");
    auto loaded = lp::loadPack(pack.dir().string());
    ASSERT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
    const PackDef& p = std::get<PackDef>(loaded);
    EXPECT_EQ(p.symbol("long7")->labelOf(100000), "end");
    EXPECT_EQ(p.symbol("long7")->labelOf(99999), "");

    // Locals are destroyed in reverse order, so the stage, which is built from the pack and the
    // host, goes before either of them.
    lp::NullHost host;
    lp::Stage stage(p, host);
    stage.start();
    // The clips begin on frame 1 and move one frame per tick, so three ticks bring c999 to frame
    // 4.
    for (int i = 0; i < 3; ++i) stage.tick();
    EXPECT_EQ(stage.at("c999").currentFrame(), 4);
    // The jump takes effect at once: the label is read without another tick in between. It crosses
    // almost 100,000 empty frames, which must not be walked through one at a time for this test to
    // stay quick.
    stage.at("c999").playFrom("end");
    EXPECT_EQ(stage.at("c999").currentLabel(), "end");
}

// Two different faults. A path that is no folder has no pack file to blame, so the error's file is
// empty. A folder that exists but lacks its manifest names "pack.json".
TEST(PackLoader, FolderWithoutAPack) {
    TempPack pack;
    auto missing = lp::loadPack((pack.dir() / "nowhere").string());
    ASSERT_TRUE(std::holds_alternative<LoadError>(missing));
    EXPECT_EQ(std::get<LoadError>(missing).file, "");
    EXPECT_NE(std::get<LoadError>(missing).message.find("is not a folder"), std::string::npos);

    fs::remove(pack.dir() / "pack.json");
    auto empty = lp::loadPack(pack.dir().string());
    ASSERT_TRUE(std::holds_alternative<LoadError>(empty));
    EXPECT_EQ(std::get<LoadError>(empty).file, "pack.json");
    EXPECT_NE(std::get<LoadError>(empty).message.find("no such file"), std::string::npos);
}

// The error's fields are file, symbol, frame and message, in that order. An empty file or symbol
// and a frame of 0 mean that the part does not apply, and oneLine leaves it out together with its
// separator.
TEST(LoadError, OneLineLeavesOutWhatDoesNotApply) {
    // The last row holds a message of several lines: the line break and the spaces after it become
    // one space, and the break at the end disappears. The first row shows the full form with every
    // part present.
    const std::pair<LoadError, std::string> cases[] = {
        {{"lesson.json", "ball", 7, "items[0]: bad"}, "lesson.json: symbol ball, frame 7: items[0]: bad"},
        {{"lesson.json", "ball", 0, "bad"}, "lesson.json: symbol ball: bad"},
        {{"pack.json", "", 0, "stage: bad"}, "pack.json: stage: bad"},
        {{"", "", 0, "\"x\" is not a folder"}, "\"x\" is not a folder"},
        {{"a.svg", "", 0, "bad (XML error on line 1\n  near <svg)\n"}, "a.svg: bad (XML error on line 1 near <svg)"},
    };
    for (const auto& [error, line] : cases) EXPECT_EQ(error.oneLine(), line);
}

// ---- broken packs ---------------------------------------------------------

namespace {

// What a broken pack must report. File, symbol and frame are compared exactly, where an empty
// symbol or a frame of 0 means that the error names none. The message is matched in part, so cases
// can leave out its tail.
struct Want {
    std::string file, symbol;
    int frame;
    std::string message;  // a part of the message
};

// One row of the table: how to damage a copy of the fixture and which fault must come out. The
// rows use designated initialisers, which have to follow the order of these fields, so moving a
// field means reordering the rows that use it.
struct Broken {
    std::string name;
    std::string file = {};  // the pack file to change; none when `prepare` does it all
    std::string edit = {};  // a JSON merge patch for it, or its new text when `replace`
    // Needed where the text cannot go through a JSON parser unchanged: syntax errors, a key that
    // appears twice, 1e999, broken UTF-8, or an exact byte position in the message.
    bool replace = false;
    std::vector<std::pair<std::string, std::string>> extraFiles = {};  // written first: path, bytes
    // Runs after the extra files are written and before the edit is applied, so it may change
    // either those files or the fixture's own.
    std::function<void(const fs::path&)> prepare = {};
    Want want;
    // A fault past a picture's header shows only when pictures are decoded.
    lp::PictureCheck pictures = lp::PictureCheck::Header;
};

// The inside of an item without its braces, valid on its own. A case appends one key, such as ",
// \"alpha\": 1.5", and that key is then the only thing wrong.
const std::string kBox = R"("rect": {"width": 4, "height": 4})";

// One item on the root timeline (20 frames); `item` is the inside of its object.
std::string mainItem(const std::string& item) { return R"({"symbols": {"main": {"items": [{)" + item + "}]}}}"; }

// One picture item in "ball" (lesson.json).
std::string ballImage(const std::string& image) {
    // The argument is a whole object with its braces, unlike that of mainItem, because a case may
    // give a file alone or a file with a width and height.
    return R"({"symbols": {"ball": {"items": [{"image": )" + image + "}]}}}";
}

const std::string kGarbage = "this is not what the name says\n";

// Symbols n0 .. n(count-1) for lesson.json, each holding the next; the last
// holds n0 again when `closed`.
std::string symbolChain(int count, bool closed) {
    // Two uses with 9000 symbols. Left open, the chain ends at n8999, and n8899 has the 100
    // symbols n8900 to n8999 beneath it, which is where the depth fault is expected. Closed, the
    // cycle written from n8999 back to n8999 has 9001 names; the message shows four at each end
    // and counts the other 8993.
    nlohmann::json symbols = nlohmann::json::object();
    for (int i = 0; i < count; ++i) {
        // The symbol that this one holds, or -1 for none. With a count of 3, n0 holds n1 and n1
        // holds n2; n2 holds n0 when closed and nothing otherwise.
        int next = i + 1 < count ? i + 1 : (closed ? 0 : -1);
        nlohmann::json s = {{"frames", 1}};
        // The outermost braces make a list and the next ones its single item, an object with two
        // keys. The last symbol of an open chain gets no "items" key at all.
        if (next >= 0) s["items"] = {{{"child", "c"}, {"symbol", "n" + std::to_string(next)}}};
        symbols["n" + std::to_string(i)] = s;
    }
    return nlohmann::json{{"symbols", symbols}}.dump();
}

// Symbols d0 .. d`levels` for lesson.json, each placing `width` children of
// the one before (d0 places none): on one frame all together, or each on a
// frame of its own so that only one stands at a time.
std::string fanOut(int levels, int width, bool together) {
    // Placed together, the clips multiply: d0 is 1, d1 is 1 + 10 x 1 = 11, then 111, 1111, 11111,
    // and d5 reaches 111111, past the bound of 100000. Placed one per frame, a level adds a single
    // clip, so d10 comes to 11.
    nlohmann::json symbols = {{"d0", nlohmann::json::object()}};
    // Starts at 1 because d0 is already there as an empty clip, and level N refers to level N - 1.
    for (int level = 1; level <= levels; ++level) {
        nlohmann::json items = nlohmann::json::array();
        for (int i = 0; i < width; ++i)
            items.push_back({{"child", "c" + std::to_string(i)},
                             {"symbol", "d" + std::to_string(level - 1)},
                             {"frames", together ? 1 : i + 1}});
        // The timeline gets `width` frames in both forms, so children on frames 1 to `width` fit,
        // and the two forms differ only in when the children stand.
        symbols["d" + std::to_string(level)] = {{"frames", width}, {"items", items}};
    }
    return nlohmann::json{{"symbols", symbols}}.dump();
}

// A symbol "wide" of nine children of one with 9,999 empty children, and
// one of a symbol with `rest` empty children: 1 + 90,000 + 1 + rest clips.
std::string wideSymbol(int rest) {
    // Makes n items that place the empty clip d0. Their names differ, because a name used twice in
    // one display list is a fault of its own.
    auto leaves = [](int n) {
        nlohmann::json items = nlohmann::json::array();
        for (int i = 0; i < n; ++i) items.push_back({{"child", "c" + std::to_string(i)}, {"symbol", "d0"}});
        return items;
    };
    nlohmann::json wide = nlohmann::json::array();
    // A display list holds at most 10000 items, so the clips have to be spread over nested
    // symbols. One "box" is itself plus 9999 leaves, 10000 clips, and nine of them make 90,000.
    // With rest 9998 the sum is exactly 100000, with 9999 one more.
    for (int i = 0; i < 9; ++i) wide.push_back({{"child", "g" + std::to_string(i)}, {"symbol", "box"}});
    wide.push_back({{"child", "r"}, {"symbol", "rest"}});
    return nlohmann::json{{"symbols",
                           {{"d0", nlohmann::json::object()},
                            {"box", {{"items", leaves(9999)}}},
                            {"rest", {{"items", leaves(rest)}}},
                            {"wide", {{"items", wide}}}}}}
        .dump();
}

// `count` empty clips named z0 .. for lesson.json.
std::string manySymbols(int count) {
    // Used with 40000 symbols, four times the bound of 10000. The symbols are empty, so their
    // number is the fault and not what they hold.
    nlohmann::json symbols = nlohmann::json::object();
    for (int i = 0; i < count; ++i) symbols["z" + std::to_string(i)] = nlohmann::json::object();
    return nlohmann::json{{"symbols", symbols}}.dump();
}

// `count` rectangles in ball's display list.
std::string manyItems(int count) {
    // Each rectangle is valid, so 10001 of them break the bound of 10000 on a display list and
    // nothing else.
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < count; ++i) items.push_back({{"rect", {{"width", 1}, {"height", 1}}}});
    return nlohmann::json{{"symbols", {{"ball", {{"items", items}}}}}}.dump();
}

// A value nested in `levels` lists.
std::string nestedLists(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The first 24 bytes of a PNG, enough to state its size.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The eight signature bytes with which a PNG file begins. They are followed by the first
    // chunk, whose length and type come before its data.
    std::string out = "\x89PNG\r\n\x1a\n";
    // PNG numbers are big-endian, the reverse of the WAV helper above: 20000 is 0x4E20 and is
    // written as 00 00 4E 20.
    auto be32 = [&](std::uint32_t v) {
        for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Length of the IHDR data: 4 bytes of width, 4 of height and the 5 bytes added at the end.
    // Signature and length together take 12 bytes, so a case that keeps 12 has lost the chunk's
    // name and the size.
    be32(13);
    out += "IHDR";
    be32(width);
    be32(height);
    // The explicit length matters: without it the string would end at the first zero byte. No
    // checksum or pixel data follows, so this is enough for a check of the size but not for
    // drawing.
    out += std::string("\x08\x06\x00\x00\x00", 5);
    return out;
}

// Keeps the first `bytes` of a file of the pack, or the first half when 0.
std::function<void(const fs::path&)> cut(const std::string& file, std::size_t bytes) {
    // Captures by value, because the returned function is kept in the table of cases and runs long
    // after the arguments are gone.
    return [=](const fs::path& dir) {
        std::string all = readFile(dir / file);
        // Since 0 stands for half, this helper cannot make an empty file. A count beyond the
        // file's length keeps the whole file, because substr stops at the end.
        writeFile(dir / file, all.substr(0, bytes ? bytes : all.size() / 2));
    };
}

// Zeroes the middle fifth of a file.
std::function<void(const fs::path&)> zeroMiddle(const std::string& file) {
    return [=](const fs::path& dir) {
        std::string all = readFile(dir / file);
        // In a file of 1000 bytes this clears bytes 400 to 599. The length, the beginning and the
        // end stay as they were, so a reader that looks at the ends alone notices nothing.
        std::fill(all.begin() + static_cast<std::ptrdiff_t>(all.size() * 2 / 5),
                  all.begin() + static_cast<std::ptrdiff_t>(all.size() * 3 / 5), '\0');
        writeFile(dir / file, all);
    };
}

std::function<void(const fs::path&)> copyIn(const fs::path& from, const std::string& to) {
    // Unlike writeFile, this needs the target folder to exist already and throws when the target
    // file does. The FLAC cases copy into the fixture's sounds folder under new names.
    return [=](const fs::path& dir) { fs::copy_file(from, dir / to); };
}

// The fixture's FLAC tone as sounds/bad.flac, its middle fifth zeroed.
void damagedFlac(const fs::path& dir) {
    // The copy comes first, since the next step reads and rewrites the file inside the pack. The
    // source lies beside the mini pack and not in it, so it is brought in here.
    copyIn(fs::path(LP_FIXTURES) / "sounds" / "tone.flac", "sounds/bad.flac")(dir);
    zeroMiddle("sounds/bad.flac")(dir);
}

// The reference stays valid for the whole run because the table is a static local, built on the
// first call. A new row needs a name of its own, made of letters and digits, as it becomes part of
// the test's name, and should hold one fault, or an earlier check may answer in place of the one
// meant.
const std::vector<Broken>& brokenPacks() {
    static const std::vector<Broken> cases = {
        // The JSON itself.
        {.name = "SyntaxError",
         .file = "pack.json",
         .edit = "{\n  \"format\": 1,\n  \"stage\": }\n",
         .replace = true,
         .want = {"pack.json", "", 0, "not valid JSON at byte 29 (line 3, column 12)"}},
        {.name = "SyntaxErrorInInclude",
         .file = "lesson.json",
         .edit = R"({"symbols": {"ball": [1, 2 }})",
         .replace = true,
         .want = {"lesson.json", "", 0, "not valid JSON at byte"}},
        {.name = "KeyTwice",
         .file = "pack.json",
         .edit = R"({"format": 1, "format": 1})",
         .replace = true,
         .want = {"pack.json", "", 0, R"(key "format" appears twice)"}},
        {.name = "KeyTwiceInSymbol",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"frames": 6, "frames": 7}}})",
         .replace = true,
         .want = {"lesson.json", "glow", 0, R"(key "frames" appears twice)"}},

        // Unknown keys, at every depth.
        {.name = "UnknownTopLevelKey",
         .file = "pack.json",
         .edit = R"({"colour": "#FFFFFF"})",
         .want = {"pack.json", "", 0, R"(unknown key "colour")"}},
        {.name = "UnknownStageKey",
         .file = "pack.json",
         .edit = R"({"stage": {"depth": 3}})",
         .want = {"pack.json", "", 0, R"(stage: unknown key "depth")"}},
        {.name = "UnknownGraphicKey",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"items": [{"rect": {"width": 4, "height": 4, "fil": "#FFFFFF"}}]}}})",
         .want = {"lesson.json", "glow", 0, R"(items[0].rect: unknown key "fil")"}},
        {.name = "UnknownKeyInAKey",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"items": [{)" + kBox + R"(, "keys": [{"frame": 1, "alfa": 0}]}]}}})",
         .want = {"lesson.json", "glow", 0, R"(items[0].keys[0]: unknown key "alfa")"}},
        {.name = "KeyOfAnotherKind",
         .file = "lesson.json",
         .edit = R"({"symbols": {"okButton": {"frames": 2}}})",
         .want = {"lesson.json", "okButton", 0, R"(unknown key "frames")"}},

        // Types.
        {.name = "StringForInteger",
         .file = "pack.json",
         .edit = R"({"stage": {"width": "320"}})",
         .want = {"pack.json", "", 0, "stage.width: expected an integer, found a string"}},
        {.name = "FractionForInteger",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"frames": 20.5}}})",
         .want = {"pack.json", "main", 0, "frames: expected an integer, found the number 20.5"}},
        {.name = "StringForBoolean",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"startsStopped": "yes"}}})",
         .want = {"lesson.json", "glow", 0, "startsStopped: expected true or false, found a string"}},
        {.name = "ObjectForList",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"stops": {"at": 3}}}})",
         .want = {"pack.json", "main", 0, "stops: expected a list, found an object"}},
        {.name = "BadColour",
         .file = "pack.json",
         .edit = R"({"stage": {"background": "#12345"}})",
         .want = {"pack.json", "", 0, R"(stage.background: "#12345" is not a colour)"}},
        {.name = "UnknownSymbolKind",
         .file = "lesson.json",
         .edit = R"({"symbols": {"ball": {"kind": "movie"}}})",
         .want = {"lesson.json", "ball", 0, R"(kind: "movie" is not a kind of symbol)"}},
        {.name = "UnknownAlignment",
         .file = "lesson.json",
         .edit = R"({"symbols": {"caption": {"align": "center"}}})",
         .want = {"lesson.json", "caption", 0, R"(align: "center" is not an alignment)"}},
        {.name = "FormatTwo",
         .file = "pack.json",
         .edit = R"({"format": 2})",
         .want = {"pack.json", "", 0, "format: this player reads format 1, not 2"}},

        // Required keys.
        {.name = "NoRoot",
         .file = "pack.json",
         .edit = R"({"root": null})",
         .want = {"pack.json", "", 0, R"(missing required key "root")"}},
        {.name = "IncludeWithoutSymbols",
         .file = "lesson.json",
         .edit = "{}",
         .replace = true,
         .want = {"lesson.json", "", 0, R"(missing required key "symbols")"}},
        {.name = "RectWithoutHeight",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"items": [{"rect": {"width": 4}}]}}})",
         .want = {"lesson.json", "glow", 0, R"(items[0].rect: missing required key "height")"}},
        {.name = "ChildWithoutSymbol",
         .file = "pack.json",
         .edit = mainItem(R"("child": "x")"),
         .want = {"pack.json", "main", 0, R"(items[0]: missing required key "symbol")"}},
        {.name = "ButtonWithoutUp",
         .file = "lesson.json",
         .edit = R"({"symbols": {"okButton": {"up": null}}})",
         .want = {"lesson.json", "okButton", 0, R"(missing required key "up")"}},
        {.name = "ItemShowingNothing",
         .file = "pack.json",
         .edit = mainItem(R"("x": 1)"),
         .want = {"pack.json", "main", 0, "items[0]: an item needs one of child, rect, image or text"}},
        {.name = "ItemShowingTwoThings",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "image": {"file": "images/logo.png"})"),
         .want = {"pack.json", "main", 0, "not both rect and image"}},

        // Names.
        {.name = "SymbolInTwoFiles",
         .file = "pack.json",
         .edit = R"({"symbols": {"ball": {}}})",
         .want = {"lesson.json", "ball", 0, "the symbol is already defined in pack.json"}},
        {.name = "SymbolTwiceInOneFile",
         .file = "lesson.json",
         .edit = R"({"symbols": {"ball": {}, "ball": {}}})",
         .replace = true,
         .want = {"lesson.json", "ball", 0, "the symbol is defined twice in this file"}},
        {.name = "EmptySymbolName",
         .file = "pack.json",
         .edit = R"({"symbols": {"": {}}})",
         .want = {"pack.json", "", 0, "symbols: a symbol name is empty"}},
        {.name = "ChildNameTwice",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"items": [{"child": "a", "symbol": "ball"},
                                                    {"child": "a", "symbol": "glow"}]}}})",
         .want = {"pack.json", "main", 0, R"(items[1].child: the name "a" is used twice)"}},
        {.name = "BadChildName",
         .file = "pack.json",
         .edit = mainItem(R"("child": "my ball", "symbol": "ball")"),
         .want = {"pack.json", "main", 0, R"(items[0].child: "my ball" is not an instance name)"}},

        // Labels, marks and stops.
        {.name = "LabelTwice",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"frames": 6, "labels": {"on": 1, "on": 6}}}})",
         .replace = true,
         .want = {"lesson.json", "glow", 0, R"(labels: label "on" is used twice)"}},
        {.name = "TwoLabelsOnOneFrame",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"labels": {"again": 10}}}})",
         .want = {"pack.json", "main", 10, R"(frame 10 has two labels, "again" and "middle")"}},
        {.name = "LabelAfterTheTimeline",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"labels": {"late": 21}}}})",
         .want = {"pack.json", "main", 21, "labels.late: frame 21 lies outside the timeline (1..20)"}},
        {.name = "EmptyLabel",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"labels": {"": 3}}}})",
         .want = {"pack.json", "main", 0, "labels: a label name is empty"}},
        {.name = "MarkAfterTheTimeline",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"marks": {"cue": [5, 25]}}}})",
         .want = {"pack.json", "main", 25, "marks.cue[1]: frame 25 lies outside the timeline (1..20)"}},
        {.name = "MarkFramesOutOfOrder",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"marks": {"cue": [15, 5]}}}})",
         .want = {"pack.json", "main", 5, "marks.cue[1]: frame 5 does not follow frame 15"}},
        {.name = "StopAfterTheTimeline",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"stops": [7]}}})",
         .want = {"lesson.json", "glow", 7, "stops[0]: frame 7 lies outside the timeline (1..6)"}},
        {.name = "StopTwice",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"stops": [20, 20]}}})",
         .want = {"pack.json", "main", 20, "stops[1]: frame 20 is listed twice"}},

        {.name = "StartAfterTheTimeline",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"startsStopped": null, "startsStoppedAt": 7}}})",
         .want = {"lesson.json", "glow", 7, "startsStoppedAt: frame 7 lies outside the timeline (1..6)"}},
        {.name = "StartOnALabelTheTimelineLacks",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"startsStopped": null, "startsStoppedAt": "middle"}}})",
         .want = {"lesson.json", "glow", 0, R"(startsStoppedAt: "middle" is not a label of this timeline)"}},
        {.name = "StartNeitherFrameNorLabel",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"startsStopped": null, "startsStoppedAt": true}}})",
         .want = {"lesson.json", "glow", 0, "startsStoppedAt: expected a frame number or a label, found a boolean"}},
        {.name = "StartGivenTwoWays",
         .file = "lesson.json",
         .edit = R"({"symbols": {"glow": {"startsStoppedAt": 2}}})",
         .want = {"lesson.json", "glow", 0, "give startsStopped or startsStoppedAt, not both"}},

        // Item ranges and keys.
        {.name = "ItemAfterTheTimeline",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "frames": [5, 30])"),
         .want = {"pack.json", "main", 30, "items[0].frames[1]: frame 30 lies outside the timeline (1..20)"}},
        {.name = "ItemOnFrameZero",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "frames": 0)"),
         .want = {"pack.json", "main", 0, "items[0].frames: frame 0 lies outside the timeline (1..20)"}},
        {.name = "EmptyRange",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "frames": [8, 3])"),
         .want = {"pack.json", "main", 8, "items[0].frames: the range [8, 3] is empty"}},
        {.name = "KeyOutsideTheItem",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "frames": [5, 10], "keys": [{"frame": 12}])"),
         .want = {"pack.json", "main", 12, "items[0].keys[0].frame: frame 12 lies outside the item's frames (5..10)"}},
        {.name = "KeysOutOfOrder",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "keys": [{"frame": 6}, {"frame": 6}])"),
         .want = {"pack.json", "main", 6,
                  "items[0].keys[1].frame: frame 6 does not follow the previous key's frame 6"}},
        {.name = "NoKeys",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "keys": [])"),
         .want = {"pack.json", "main", 0, "items[0].keys: the list of keys is empty"}},
        {.name = "LookOnASecondFrame",
         .file = "lesson.json",
         .edit = R"({"symbols": {"okButton": {"down": [{)" + kBox + R"(, "frames": 2}]}}})",
         .want = {"lesson.json", "okButton", 2, "down[0].frames: frame 2 lies outside the timeline (1..1)"}},

        // References.
        {.name = "UnknownSymbol",
         .file = "pack.json",
         .edit = mainItem(R"("child": "x", "symbol": "nope")"),
         .want = {"pack.json", "main", 0, R"(items[0].symbol: "nope" is not a symbol of the pack)"}},
        {.name = "ChildInALook",
         .file = "lesson.json",
         .edit = R"({"symbols": {"okButton": {"over": [{"child": "x", "symbol": "ball"}]}}})",
         .want = {"lesson.json", "okButton", 0, R"(a button's looks cannot hold named children ("x"))"}},
        {.name = "UnknownFont",
         .file = "lesson.json",
         .edit = R"({"symbols": {"caption": {"font": "Comic"}}})",
         .want = {"lesson.json", "caption", 0, R"(font: "Comic" is not a font family of the pack)"}},
        {.name = "UnknownSound",
         .file = "lesson.json",
         .edit = R"({"symbols": {"track": {"sound": "beep"}}})",
         .want = {"lesson.json", "track", 0, R"(sound: "beep" is not one of the pack's sounds)"}},
        {.name = "UnknownRoot",
         .file = "pack.json",
         .edit = R"({"root": "nothing"})",
         .want = {"pack.json", "", 0, R"(root: "nothing" is not a symbol of the pack)"}},
        {.name = "RootNotAClip",
         .file = "pack.json",
         .edit = R"({"root": "okButton"})",
         .want = {"pack.json", "", 0, R"(root: "okButton" is not a clip)"}},
        {.name = "SymbolContainsItself",
         .file = "pack.json",
         .edit = R"({"symbols": {"loop": {"items": [{"child": "me", "symbol": "loop"}]}}})",
         .want = {"pack.json", "loop", 0, "items[0].symbol: the symbol contains itself (loop -> loop)"}},
        {.name = "SymbolContainsItselfThroughAnother",
         .file = "pack.json",
         .edit = R"({"symbols": {"cycleA": {"items": [{"child": "b", "symbol": "cycleB"}]},
                                 "cycleB": {"items": [{"child": "a", "symbol": "cycleA"}]}}})",
         .want = {"pack.json", "cycleB", 0,
                  "items[0].symbol: the symbol contains itself (cycleB -> cycleA -> cycleB)"}},

        // Files: where they lie and whether they decode.
        {.name = "MissingInclude",
         .file = "pack.json",
         .edit = R"({"include": ["lesson.json", "more.json"]})",
         .want = {"pack.json", "", 0, R"(include[1]: "more.json" does not exist)"}},
        {.name = "IncludedTwice",
         .file = "pack.json",
         .edit = R"({"include": ["lesson.json", "lesson.json"]})",
         .want = {"pack.json", "", 0, R"(include[1]: "lesson.json" is included twice)"}},
        {.name = "MissingPicture",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/none.png"})"),
         .want = {"lesson.json", "ball", 0, R"(items[0].image.file: "images/none.png" does not exist)"}},
        {.name = "FolderForPicture",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images"})"),
         .want = {"lesson.json", "ball", 0, R"("images" is not a file)"}},
        {.name = "PngThatDoesNotDecode",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/bad.png"})"),
         .extraFiles = {{"images/bad.png", kGarbage}},
         .want = {"lesson.json", "ball", 0, R"("images/bad.png" does not decode as a PNG picture)"}},
        {.name = "SvgThatDoesNotDecode",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/bad.svg", "width": 4, "height": 4})"),
         .extraFiles = {{"images/bad.svg", "<svg"}},
         .want = {"lesson.json", "ball", 0, R"("images/bad.svg" does not decode as an SVG picture)"},
         .pictures = lp::PictureCheck::Decode},
        {.name = "SvgWithoutSvgElement",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/bad.svg", "width": 4, "height": 4})"),
         .extraFiles = {{"images/bad.svg", kGarbage}},
         .want = {"lesson.json", "ball", 0, R"("images/bad.svg" does not decode as an SVG picture)"}},
        {.name = "PngWithoutHeader",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/bad.png"})"),
         .extraFiles = {{"images/bad.png", pngHeader(4, 4).substr(0, 12)}},
         .want = {"lesson.json", "ball", 0, R"("images/bad.png" does not decode as a PNG picture)"}},
        {.name = "SvgWithoutSizeNeedsOne",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/box.svg", "width": 4})"),
         .extraFiles = {{"images/box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)"}},
         .want = {"lesson.json", "ball", 0, "items[0].image: the picture has no size of its own"}},
        {.name = "FontFileAsPicture",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "fonts/Andika-Regular.ttf"})"),
         .want = {"lesson.json", "ball", 0, "is not a picture (a .png or .svg file)"}},
        {.name = "FontThatDoesNotLoad",
         .file = "pack.json",
         .edit = R"({"fonts": [{"family": "Andika", "file": "fonts/Andika-Regular.ttf"},
                               {"family": "Broken", "file": "fonts/bad.ttf"}]})",
         .extraFiles = {{"fonts/bad.ttf", kGarbage}},
         .want = {"pack.json", "", 0, R"(fonts[1].file: "fonts/bad.ttf" does not load as a font)"}},
        {.name = "FontFaceTwice",
         .file = "pack.json",
         .edit = R"({"fonts": [{"family": "Andika", "file": "fonts/Andika-Regular.ttf"},
                               {"family": "Andika", "file": "fonts/Andika-Regular.ttf", "bold": false}]})",
         .want = {"pack.json", "", 0, R"(fonts[1]: the regular face of "Andika" is listed twice)"}},
        {.name = "SoundThatDoesNotOpen",
         .file = "pack.json",
         .edit = R"({"sounds": {"bad": "sounds/bad.wav"}})",
         .extraFiles = {{"sounds/bad.wav", kGarbage}},
         .want = {"pack.json", "", 0, R"(sounds.bad: "sounds/bad.wav" does not open as a sound)"}},
        {.name = "SoundAtAnotherRate",
         .file = "pack.json",
         .edit = R"({"sounds": {"fast": "sounds/fast.wav"}})",
         .extraFiles = {{"sounds/fast.wav", wav(48000)}},
         .want = {"pack.json", "", 0, R"("sounds/fast.wav" has a rate of 48000 Hz)"}},
        {.name = "AbsolutePath",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "/tmp/logo.png"})"),
         .want = {"lesson.json", "ball", 0, R"("/tmp/logo.png" is an absolute path)"}},
        {.name = "PathThroughParent",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/../../mini/images/logo.png"})"),
         .want = {"lesson.json", "ball", 0, R"("images/../../mini/images/logo.png" leaves the pack's folder)"}},
        {.name = "IncludeThroughParent",
         .file = "pack.json",
         .edit = R"({"include": ["../lesson.json"]})",
         .want = {"pack.json", "", 0, R"(include[0]: "../lesson.json" leaves the pack's folder)"}},
        {.name = "PictureLinkedIntoTheSystemFonts",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/font.png"})"),
         .prepare =
             [](const fs::path& dir) {
                 // The same target that a font may link to, as a test further down shows. Here a
                 // picture asks for it, so the refusal depends on the kind of file wanted and not
                 // just on the place.
                 fs::create_symlink("/usr/share/fonts/truetype/andika/Andika-Regular.ttf", dir / "images" / "font.png");
             },
         .want = {"lesson.json", "ball", 0, R"("images/font.png" leaves the pack's folder through a symbolic link)"}},
        {.name = "SymbolicLinkOutOfThePack",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/out.png"})"),
         .prepare =
             [](const fs::path& dir) {
                 // The target is a sound picture that would load from within the pack, so its
                 // location is the one thing left to object to.
                 fs::create_symlink(fixture() / "images" / "logo.png", dir / "images" / "out.png");
             },
         .want = {"lesson.json", "ball", 0, R"("images/out.png" leaves the pack's folder through a symbolic link)"}},

        // Numbers: finite and within bounds.
        {.name = "NumberNotFinite",
         .file = "lesson.json",
         .edit = R"({"symbols": {"ball": {"items": [{)" + kBox + R"(, "x": 1e999}]}}})",
         .replace = true,
         .want = {"lesson.json", "ball", 0, "items[0].x: 1e999 is not a finite number"}},
        {.name = "PositionOutOfBounds",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "y": -100001)"),
         .want = {"pack.json", "main", 0, "items[0].y: -100001 is outside -100000..100000"}},
        {.name = "AlphaAboveOne",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "alpha": 1.5)"),
         .want = {"pack.json", "main", 0, "items[0].alpha: 1.5 is outside 0..1"}},
        {.name = "ScaleOutOfBounds",
         .file = "pack.json",
         .edit = mainItem(kBox + R"(, "keys": [{"frame": 1, "scaleX": 2000}])"),
         .want = {"pack.json", "main", 0, "items[0].keys[0].scaleX: 2000 is outside -1000..1000"}},
        {.name = "NegativeSize",
         .file = "pack.json",
         .edit = mainItem(R"("rect": {"width": -4, "height": 4})"),
         .want = {"pack.json", "main", 0, "items[0].rect.width: -4 is outside 0..100000"}},
        {.name = "FpsZero",
         .file = "pack.json",
         .edit = R"({"stage": {"fps": 0}})",
         .want = {"pack.json", "", 0, "stage.fps: 0 is outside 1..240"}},
        {.name = "StageTooNarrow",
         .file = "pack.json",
         .edit = R"({"stage": {"width": 8}})",
         .want = {"pack.json", "", 0, "stage.width: 8 is outside 16..8192"}},
        {.name = "NoFrames",
         .file = "lesson.json",
         .edit = R"({"symbols": {"ball": {"frames": 0}}})",
         .want = {"lesson.json", "ball", 0, "frames: 0 is outside 1..100000"}},
        {.name = "FontSizeZero",
         .file = "lesson.json",
         .edit = R"({"symbols": {"caption": {"size": 0}}})",
         .want = {"lesson.json", "caption", 0, "size: 0 is outside 1..1000"}},
        {.name = "SliderMaxNotAboveMin",
         .file = "lesson.json",
         .edit = R"({"symbols": {"volume": {"min": 1, "max": 1}}})",
         .want = {"lesson.json", "volume", 0, "max: the slider's max must be above its min"}},

        // Hostile and damaged packs: each ends with its line, in time and
        // memory that follow the file's size.
        {.name = "EmptyManifest",
         .file = "pack.json",
         .edit = "",
         .replace = true,
         .want = {"pack.json", "", 0, "not valid JSON at byte 1"}},
        {.name = "ManifestIsAList",
         .file = "pack.json",
         .edit = "[]",
         .replace = true,
         .want = {"pack.json", "", 0, "expected an object, found a list"}},
        {.name = "IncludeCutInHalf",
         .prepare = cut("lesson.json", 0),
         .want = {"lesson.json", "", 0, "not valid JSON at byte"}},
        {.name = "InvalidUtf8InAString",
         .file = "lesson.json",
         .edit = "{\"symbols\": {\"b\xff\": {}}}",
         .replace = true,
         .want = {"lesson.json", "", 0, "invalid string: ill-formed UTF-8 byte"}},
        {.name = "JsonNestedTooDeep",
         .file = "pack.json",
         .edit = R"({"settings": {"deep": )" + nestedLists(200) + "}}",
         .want = {"pack.json", "", 0, "lists and objects nest deeper than 64 levels"}},
        {.name = "FrameBeyond64Bits",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"marks": {"cue": [18446744073709551615]}}}})",
         .want = {"pack.json", "main", 0, "marks.cue[0]: frame 18446744073709551615 lies outside the timeline"}},
        {.name = "IntegerTooLargeForAnyType",
         .file = "pack.json",
         .edit = R"({"symbols": {"main": {"frames": 1e30}}})",
         .want = {"pack.json", "main", 0, "frames: expected an integer, found the number 1e+30"}},
        {.name = "TooManyFrames",
         .file = "lesson.json",
         .edit = R"({"symbols": {"ball": {"frames": 100001}}})",
         .want = {"lesson.json", "ball", 0, "frames: 100001 is outside 1..100000"}},
        {.name = "SymbolsNestedTooDeep",
         .file = "lesson.json",
         .edit = symbolChain(9000, false),
         .want = {"lesson.json", "n8899", 0, "items[0].symbol: nesting deeper than 100 levels of children"}},
        {.name = "TenChildrenTenLevelsDeep",
         .file = "lesson.json",
         .edit = fanOut(10, 10, true),
         .want = {"lesson.json", "", 0, "symbol d5 would make 111111 clips; at most 100000"}},
        {.name = "ClipsOneBeyondTheBound",
         .file = "lesson.json",
         .edit = wideSymbol(9999),
         .want = {"lesson.json", "", 0, "symbol wide would make 100001 clips; at most 100000"}},
        {.name = "LongSymbolCycle",
         .file = "lesson.json",
         .edit = symbolChain(9000, true),
         .want = {"lesson.json", "n8999", 0,
                  "the symbol contains itself (n8999 -> n0 -> n1 -> n2 -> ... (8993 more) -> n8996 -> n8997 -> "
                  "n8998 -> n8999)"}},
        {.name = "TooManySymbols",
         .file = "lesson.json",
         .edit = manySymbols(40000),
         .want = {"lesson.json", "", 0, "symbols: the pack holds more than 10000 symbols"}},
        {.name = "TooManyFonts",
         .file = "pack.json",
         .edit =
             [] {
                 // The list is built by a lambda that is called on the spot, as 101 entries are
                 // too many to write out.
                 nlohmann::json fonts = nlohmann::json::array();
                 // One more than the 100 fonts allowed. The family names differ so that the fault
                 // of a face listed twice cannot come first; sharing one file among them is no
                 // fault.
                 for (int i = 0; i < 101; ++i)
                     fonts.push_back({{"family", "F" + std::to_string(i)}, {"file", "fonts/Andika-Regular.ttf"}});
                 return nlohmann::json{{"fonts", fonts}}.dump();
             }(),
         .want = {"pack.json", "", 0, "fonts: 101 fonts; a pack carries at most 100"}},
        {.name = "TooManyItems",
         .file = "lesson.json",
         .edit = manyItems(10001),
         .want = {"lesson.json", "ball", 0, "items: 10001 items; a display list holds at most 10000"}},
        {.name = "TextTooLong",
         .file = "lesson.json",
         .edit = R"({"symbols": {"caption": {"text": ")" + std::string(10001, 'x') + "\"}}}",
         .want = {"lesson.json", "caption", 0, "text: a text of 10001 bytes; a text holds at most 10000"}},
        {.name = "SettingTooLong",
         .file = "pack.json",
         .edit = R"({"settings": {"quizAnswer1": ")" + std::string(100000, 'y') + "\"}}",
         .want = {"pack.json", "", 0, "settings.quizAnswer1: a text of 100000 bytes; a text holds at most 10000"}},
        {.name = "PictureOfTooManyPixels",
         .file = "lesson.json",
         .edit = ballImage(R"({"file": "images/huge.png"})"),
         .extraFiles = {{"images/huge.png", pngHeader(20000, 20000)}},
         .want = {"lesson.json", "ball", 0, R"("images/huge.png" is 20000 x 20000 pixels)"}},
        {.name = "PictureCutShort",
         .prepare = cut("images/logo.png", 40),
         .want = {"pack.json", "main", 0, R"("images/logo.png" does not decode as a PNG picture)"},
         .pictures = lp::PictureCheck::Decode},
        {.name = "SoundCutShort",
         .file = "pack.json",
         .edit = R"({"sounds": {"cut": "sounds/cut.flac"}})",
         .prepare =
             [](const fs::path& dir) {
                 // Works on a copy with a new name, so the fixture's own tone stays whole and the
                 // fault can be traced to "sounds.cut".
                 copyIn(fs::path(LP_FIXTURES) / "sounds" / "tone.flac", "sounds/cut.flac")(dir);
                 // The 0 asks for half the file. The beginning survives, so the sound still opens,
                 // and the missing end is noticed without decoding: this case runs with the
                 // default Header check.
                 cut("sounds/cut.flac", 0)(dir);
             },
         .want = {"pack.json", "", 0, R"(sounds.cut: "sounds/cut.flac" is cut short)"}},
        {.name = "SoundDamagedInTheMiddle",
         .file = "pack.json",
         .edit = R"({"sounds": {"bad": "sounds/bad.flac"}})",
         .prepare = damagedFlac,
         .want = {"pack.json", "", 0,
                  R"(sounds.bad: "sounds/bad.flac" is damaged: its first bad frame lies at sample frame )"},
         .pictures = lp::PictureCheck::Decode},
        {.name = "SoundShorterThanItsTimeline",
         .file = "lesson.json",
         .edit = R"({"symbols": {"track": {"frames": 14, "stops": [14]}}})",
         .want = {"lesson.json", "track", 0, R"(sound: "tone" lasts 22050 sample frames, shorter than the 14 frames)"}},
        {.name = "MelodyOfNoPage",
         .file = "pack.json",
         .edit = R"({"melodies": {"01": "melodies/1.json"}})",
         .extraFiles = {{"melodies/1.json", R"({"hop": 0.01, "hz": [0]})"}},
         .want = {"pack.json", "", 0, R"(melodies: "01" is not a page number (1..100000))"}},
        {.name = "MelodyFileMissing",
         .file = "pack.json",
         .edit = R"({"melodies": {"3": "melodies/3.json"}})",
         .want = {"pack.json", "", 0, "melodies.3"}},
        {.name = "MelodyPitchOutOfRange",
         .file = "pack.json",
         .edit = R"({"melodies": {"1": "melodies/1.json"}})",
         .extraFiles = {{"melodies/1.json", R"({"hop": 0.01, "hz": [0, 180, 12]})"}},
         .want = {"melodies/1.json", "", 0, "hz[2]: a pitch of 12 Hz (0, or 20..2000)"}},
        {.name = "MelodyWordPastItsEnd",
         .file = "pack.json",
         .edit = R"({"melodies": {"1": "melodies/1.json"}})",
         .extraFiles = {{"melodies/1.json", R"({"hop": 0.01, "hz": [0, 180], "words": [{"text": "Hi", "at": 0.5}]})"}},
         .want = {"melodies/1.json", "", 0, "words[0].at: 0.5 is outside 0..0.02"}},
        {.name = "MelodyWordsOutOfOrder",
         .file = "pack.json",
         .edit = R"({"melodies": {"1": "melodies/1.json"}})",
         .extraFiles =
             {{"melodies/1.json",
               R"({"hop": 0.01, "hz": [180, 180, 180], "words": [{"text": "a", "at": 0.02}, {"text": "b", "at": 0.01}]})"}},
         .want = {"melodies/1.json", "", 0, "words[1].at: the word starts before the one ahead of it"}},
        {.name = "SliderValueOutsideItsRange",
         .file = "lesson.json",
         .edit = R"({"symbols": {"volume": {"value": 2}}})",
         .want = {"lesson.json", "volume", 0, "value: 2 is outside 0..1"}},
    };
    return cases;
}

// Holds no state. The test body makes its own TempPack from the row it is given, so the cases do
// not depend on each other or on their order.
class BrokenPack : public testing::TestWithParam<Broken> {};

}  // namespace

// Applies one row to a fresh copy of the fixture, loads it, and compares the error field by field.
TEST_P(BrokenPack, EndsTheLoadWithItsFault) {
    const Broken& c = GetParam();
    TempPack pack;
    // Comes first so that `prepare` and the edit can count on these files. writeFile makes folders
    // such as melodies/ on the way.
    for (const auto& [file, bytes] : c.extraFiles) writeFile(pack.dir() / file, bytes);
    // Many rows have no `prepare`; calling an empty std::function would throw.
    if (c.prepare) c.prepare(pack.dir());
    // A row without a file skips both branches, because `prepare` has done the damage. Patching
    // would be wrong there: for IncludeCutInHalf it would try to parse the broken lesson.json in
    // the test itself. With `replace` an empty edit is meaningful and gives the empty manifest.
    if (c.replace)
        writeFile(pack.dir() / c.file, c.edit);
    else if (!c.file.empty())
        pack.patch(c.file, c.edit);

    auto loaded = lp::loadPack(pack.dir().string(), c.pictures);
    // The error is taken out of the variant on the next line, so a pack that loads has to end the
    // test here.
    ASSERT_TRUE(std::holds_alternative<LoadError>(loaded)) << "the broken pack loaded";
    const LoadError& e = std::get<LoadError>(loaded);
    // Prints the whole error beside whichever check fails below, which shows at once if another
    // fault was found first.
    SCOPED_TRACE(e.oneLine());
    EXPECT_EQ(e.file, c.want.file);
    EXPECT_EQ(e.symbol, c.want.symbol);
    EXPECT_EQ(e.frame, c.want.frame);
    EXPECT_NE(e.message.find(c.want.message), std::string::npos) << "wanted: " << c.want.message;
    // The message may come from a parser that writes several lines, yet the report must stay on
    // one, whatever the fault.
    EXPECT_EQ(e.oneLine().find('\n'), std::string::npos);
}

// The row's name replaces the running number, so a single case can be picked as
// Faults/BrokenPack.EndsTheLoadWithItsFault/KeyTwice. GoogleTest requires these names to be
// unique.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenPack, testing::ValuesIn(brokenPacks()),
                         [](const testing::TestParamInfo<Broken>& info) { return info.param.name; });

// An installed pack takes its font from the system's font package: a font
// (and only a font) may link into /usr/share/fonts.
TEST(PackLoader, AFontMayLinkToTheSystemsCopy) {
    TempPack pack;
    fs::path font = pack.dir() / "fonts" / "Andika-Regular.ttf";
    // The copied font has to go first, as a symbolic link cannot be created where a file already
    // stands.
    fs::remove(font);
    // The machine that runs the test needs this font installed at this path, because the loader
    // opens the font and a dangling link would fail.
    fs::create_symlink("/usr/share/fonts/truetype/andika/Andika-Regular.ttf", font);
    auto loaded = lp::loadPack(pack.dir().string());
    EXPECT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
}

// The player's load reads a sound's ends only; the course check decodes it
// whole and finds the damage in its middle.
TEST(PackLoader, SoundsDamagedInTheMiddleLoadUntilDecodedWhole) {
    TempPack pack;
    // The same damage as in the case SoundDamagedInTheMiddle, which loads with Decode and is
    // refused. The difference between the two lies in the check that is asked for.
    damagedFlac(pack.dir());
    pack.patch("pack.json", R"({"sounds": {"bad": "sounds/bad.flac"}})");
    auto loaded = lp::loadPack(pack.dir().string());
    EXPECT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
}

// Clips are counted on the busiest frame: children that never stand
// together do not add up, and a pack right at the bound loads.
TEST(PackLoader, CountsTheClipsThatStandAtOnce) {
    // The first pack has 100 placements over its ten levels but at most 11 clips at once. The
    // second comes to 1 + 90,000 + 1 + 9998 = 100000, the largest number accepted. The root does
    // not place these symbols, so the bound is applied to symbols whether or not they are shown.
    for (const std::string& symbols : {fanOut(10, 10, false), wideSymbol(9998)}) {
        TempPack pack;
        pack.patch("lesson.json", symbols);
        auto loaded = lp::loadPack(pack.dir().string());
        EXPECT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
    }
}

// The player's load reads a picture's header only: a fault past it waits for
// the picture's first draw, while the course check (Decode) finds it.
TEST(PackLoader, PicturesBrokenPastTheirHeaderLoadUntilDecoded) {
    TempPack pack;
    // The signature takes 8 bytes and the IHDR chunk 25, so the first 33 bytes hold the complete
    // header. Keeping 40 leaves the size readable and cuts off the pixel data.
    cut("images/logo.png", 40)(pack.dir());
    writeFile(pack.dir() / "images" / "bad.svg", "<svg");
    // The size is given in the item because the broken SVG cannot supply one. Without it the load
    // would end over the missing size and not reach the point of this test.
    pack.patch("lesson.json", ballImage(R"({"file": "images/bad.svg", "width": 4, "height": 4})"));
    auto loaded = lp::loadPack(pack.dir().string());
    ASSERT_TRUE(std::holds_alternative<PackDef>(loaded)) << describe(loaded);
    const PackDef& p = std::get<PackDef>(loaded);
    EXPECT_EQ(as<ImageGraphic>(p.symbol("ball")->items[0].graphic).width, 4);
    // Loads the same folder again with nothing changed on disk, so the stricter check alone makes
    // the difference. Two pictures are broken, and the test leaves open which one is reported.
    EXPECT_TRUE(std::holds_alternative<LoadError>(lp::loadPack(pack.dir().string(), lp::PictureCheck::Decode)));
}
