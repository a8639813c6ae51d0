#pragma once
// The stage: the root of the clip tree, the tick that advances it, the frame
// actions attached by path, application-level handlers and the way out to
// the host. Deterministic: nothing here reads a clock or does I/O.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/clip.h"
#include "runtime/defs.h"
#include "runtime/events.h"
#include "runtime/host.h"

namespace lp {

// Frame actions of the clip at one path, indexed by frame.
struct FrameActions {
    std::map<int, std::vector<FrameAction>> byFrame;
};

class Stage {
public:
    Stage(const PackDef& pack, Host& host);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Attaches an action to a frame of the clip at path (relative to the root
    // scene, "" or "/" for the root itself). Must come before start(): clips
    // pick up their actions when they are created. Each time the playhead
    // enters the frame, all of its actions run in the order they were added,
    // also after an earlier one moved the clip; discarding the clip ends them.
    void addFrameAction(std::string_view path, int frame, FrameAction action);
    const FrameActions* actionsFor(std::string_view path) const;

    // Creates the root scene on its frame 1 and runs its frame actions.
    void start();
    bool started() const { return root_ != nullptr; }

    // Advances every clip that is playing when the tick begins by one frame.
    void tick();
    std::uint64_t tickCount() const { return tickSerial_; }

    Clip& root() const { return *root_; }
    // The clip at path, or Clip::null() when there is none.
    Clip& at(std::string_view path) const;
    Clip* find(std::string_view path) const;

    // The symbol that the content places at path, found through the
    // definitions alone (the clip need not exist yet); nullptr if none.
    const SymbolDef* symbolAt(std::string_view path) const;

    const PackDef& pack() const { return pack_; }
    double fps() const { return pack_.stage.fps; }
    Host& host() const { return host_; }

    // Application-level handlers.
    void onActivate(HandlerKey key, AppHandler h);
    void onDeactivate(HandlerKey key, AppHandler h);
    void onKeyDown(HandlerKey key, KeyHandler h);
    void activate();
    void deactivate();
    // Returns whether the key's default handling was cancelled.
    bool keyDown(std::string_view name);

    // Pointer delivery by control (the windowed player's hit test and the
    // headless script both end here).
    void click(Clip& control);
    void rollOver(Clip& control);
    void rollOut(Clip& control);
    void mouseOver(Clip& control);
    void mouseOut(Clip& control);
    // Enter in a focused input field: the field's submit handlers.
    void submit(Clip& field);

    // Global sound transform.
    void setSoundTransform(const SoundTransform& t) { sound_ = t; }
    const SoundTransform& soundTransform() const { return sound_; }

    // The speed the players run the timeline at (1: real time); the audio
    // engine stretches the tracks to it. The stage itself only keeps it and,
    // when it changes, runs the speed handlers (a control that shows it).
    void setPlayingSpeed(double speed);
    double playingSpeed() const { return speed_; }
    void onPlayingSpeed(HandlerKey key, AppHandler h);

    // Every live audio track clip, in creation order.
    const std::vector<Clip*>& tracks() const { return tracks_; }

    // Bumped on every change of what the stage shows.
    std::uint64_t drawSerial() const { return drawSerial_; }

    // Per symbol and frame, a number that changes exactly where the display
    // list of the symbol changes or a tween moves something.
    int lookId(const SymbolDef& def, int frame);

    void warn(std::string msg) const;

private:
    friend class Clip;
    // One dispatch from outside the tree (a tick, a pointer event, a key...).
    // Discarded clips stay allocated until the outermost dispatch ends, so a
    // handler whose control is discarded meanwhile still runs on valid memory.
    struct Scope {
        explicit Scope(Stage& s) : stage(s) { ++stage.scopeDepth_; }
        ~Scope() {
            if (--stage.scopeDepth_ == 0) stage.flush();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Stage& stage;
    };

    std::unique_ptr<Clip> create(const SymbolDef& def, std::string name, Clip* parent, const Item* placement);
    void addPlaying(Clip* c);
    void registered(Clip* c);
    void discarded(std::unique_ptr<Clip> owner);
    void flush();
    void bumpDraw() { ++drawSerial_; }

    struct Named {
        std::string key;
        AppHandler fn;
    };
    struct NamedKey {
        std::string key;
        KeyHandler fn;
    };

    const PackDef& pack_;
    Host& host_;
    std::unordered_map<std::string, FrameActions> actions_;
    std::unique_ptr<Clip> root_;
    std::vector<Clip*> playing_;
    std::vector<Clip*> due_;  // scratch for tick(), kept to avoid allocating
    std::vector<std::pair<std::vector<int>, Clip*>> keyed_;
    std::vector<Clip*> tracks_;
    std::vector<std::unique_ptr<Clip>> graveyard_;
    std::vector<Named> activate_, deactivate_, speedChange_;
    std::vector<NamedKey> keyDown_;
    // Per symbol, the runs of frames on which a new look begins, merged and
    // sorted: {first, last, new looks before first}. Their size follows the
    // items, not the frames.
    struct LookRun {
        int first, last, before;
    };
    std::unordered_map<const SymbolDef*, std::vector<LookRun>> lookRuns_;
    SoundTransform sound_;
    double speed_ = 1;
    std::uint64_t tickSerial_ = 0;
    std::uint64_t drawSerial_ = 1;
    std::uint64_t soundEpochs_ = 0;  // the last sound epoch handed out
    int scopeDepth_ = 0;
};

}  // namespace lp
