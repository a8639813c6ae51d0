#pragma once
// One node of the clip tree: a timeline with a playhead, or a button, text
// field or slider. Every node is a Clip; its kind comes from its symbol.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/colour_transform.h"
#include "runtime/defs.h"
#include "runtime/events.h"
#include "runtime/frame_ref.h"

namespace lp {

class Stage;
struct FrameActions;

enum class ButtonState : std::uint8_t { Up, Over, Down };

class Clip {
public:
    Clip(Stage& stage, const SymbolDef& def, std::string name, Clip* parent, const Item* placement);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // Identity and tree.
    const std::string& name() const { return name_; }
    Clip* parent() const { return parent_; }
    const SymbolDef& def() const { return *def_; }
    const Item* placement() const { return placement_; }
    Stage& stage() const { return *stage_; }
    bool exists() const { return alive_ && !null_; }
    bool isNull() const { return null_; }
    std::string path() const;
    const std::vector<std::unique_ptr<Clip>>& children() const { return children_; }
    Clip* child(std::string_view name) const;
    // Resolves a path relative to this clip ("a/b"); nullptr when absent.
    Clip* find(std::string_view relPath) const;

    // Playhead.
    int currentFrame() const { return frame_; }
    int totalFrames() const { return def_->frames; }
    bool isPlaying() const { return playing_; }
    // The label of exactly the current frame; empty when it has none.
    const std::string& currentLabel() const { return def_->labelOf(frame_); }
    std::optional<int> resolve(const FrameRef& ref) const;

    void play();
    void stop();
    void playFrom(const FrameRef& ref);
    void stopAt(const FrameRef& ref);
    void stepForward();
    void stepBack();

    // Display.
    bool visible() const { return visible_; }
    void setVisible(bool v);
    const ColourTransform& colourTransform() const { return colour_; }
    void setColourTransform(const ColourTransform& t);
    // false: the pointer passes through the clip and everything in it to
    // what lies below.
    bool takesPointer() const { return takesPointer_; }
    void setTakesPointer(bool on) { takesPointer_ = on; }
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool on);
    ButtonState buttonState() const { return buttonState_; }
    void setButtonState(ButtonState s);

    // Controls.
    void on(Event e, HandlerKey key, Handler h);
    bool hasHandlers(Event e) const;
    bool isControl() const;
    // Runs this control's handlers for e. Returns false if the clip died.
    void fire(Event e);

    // Text fields.
    const std::string& text() const { return text_; }
    void setText(std::string t);

    // Sliders.
    double value() const { return value_; }
    void setValue(double v);  // no thumb-drag notice
    void dragTo(double v);    // value changes, then the thumb-drag notice

    // Audio track clips: bumped on every change that breaks the sound's
    // continuity (a jump, a stop, a start), so a mixer can resync. Epochs
    // never repeat on a stage: a track made afresh at the same path (or at the
    // same address) starts with one that was never seen before.
    std::uint64_t soundEpoch() const { return soundEpoch_; }
    bool isTrack() const { return !def_->sound.empty(); }

    // Drawing state changes: bumped whenever what this clip's subtree shows
    // may have changed; the renderer compares it to skip redraws.
    std::uint64_t serial() const { return serial_; }

    // Position among siblings, bottom first; the item index in the parent.
    int depth() const { return depth_; }

    // Null object: a detached clip on which every command does nothing. Paths
    // that name no clip resolve to it, so that commands need no checks.
    static Clip& null();

private:
    friend class Stage;
    struct NullTag {};
    explicit Clip(NullTag);

    void enterFrame(int f);
    void syncChildren(std::vector<Clip*>& created);
    void makeChildren(std::vector<Clip*>& made);
    void runInitialActions();
    void runAction(int f);
    bool isStopFrame(int f) const;
    void discard();
    void touch();
    void newSoundEpoch();
    void setPlaying(bool p);
    // selfShown: count the change as seen even when this clip is hidden (it
    // just hid or showed itself).
    void markChanged(bool selfShown = false);
    bool resolveOrWarn(const FrameRef& ref, const char* op, int& out) const;

    Stage* stage_ = nullptr;
    const SymbolDef* def_ = nullptr;
    std::string name_;
    Clip* parent_ = nullptr;
    const Item* placement_ = nullptr;
    const FrameActions* actions_ = nullptr;
    std::vector<std::unique_ptr<Clip>> children_;
    int frame_ = 1;
    int depth_ = 0;
    bool playing_ = false;
    bool visible_ = true;
    bool alive_ = true;
    bool null_ = false;
    bool handCursor_ = false;
    bool takesPointer_ = true;
    bool inPlayList_ = false;
    std::uint64_t enterSerial_ = 0;  // bumped on every frame entered
    bool entered_ = false;           // the creation frame's actions have run
    ButtonState buttonState_ = ButtonState::Up;
    ColourTransform colour_;
    std::string text_;
    double value_ = 0;
    std::uint64_t touchedTick_ = 0;
    std::uint64_t soundEpoch_ = 0;
    std::uint64_t serial_ = 1;
    struct Registered {
        Event event;
        std::string key;
        Handler fn;
    };
    std::vector<Registered> handlers_;
};

}  // namespace lp
