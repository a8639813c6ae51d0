/*
 * Turns a pack folder on disk into a PackDef, or into the first fault met on the way. loadPack
 * resolves the folder and runs one PackLoader, which reads the manifest section by section into
 * pack_, then the included files, and last runs the checks that need the whole set of symbols.
 * Readers report trouble by throwing a Fault, which loadPack turns into its return value, so
 * nothing after the first fault is looked at. The order inside load matters: symbols are read
 * against the fonts and sounds already gathered, and the nesting walk relies on the reference
 * check before it.
 */
#include "content/pack_loader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "content/clip_count.h"
#include "content/json_reader.h"
#include "content/melody_reader.h"
#include "content/pack_files.h"
#include "content/symbol_reader.h"
#include "runtime/printable.h"

namespace lp {

namespace {

// Runs of line breaks, tabs and spaces become one space (library messages
// sometimes carry line breaks), so that the fault stays on one line; other
// control characters (from the pack's own text) are escaped.
std::string flattened(const std::string& text) {
    // Whitespace is dropped at the start and after another space, and the loop at the end removes
    // one left at the tail: "a\r\n  b\n" becomes "a b".
    std::string out;
    for (char c : text) {
        bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

// Empty parts are skipped together with their separator, so a fault with no file but with symbol
// "a" and frame 3 reads "symbol a, frame 3: message".
std::string LoadError::oneLine() const {
    std::string place;
    if (!symbol.empty()) place = "symbol " + symbol;
    // The explicit std::string is needed: two plain character pointers cannot be joined with +.
    if (frame > 0) place += (place.empty() ? "" : ", ") + std::string("frame ") + std::to_string(frame);
    std::string line;
    for (const std::string* part : std::initializer_list<const std::string*>{&file, &place, &message}) {
        if (part->empty()) continue;
        if (!line.empty()) line += ": ";
        line += *part;
    }
    // Flattening comes first, so that line breaks in a message are already spaces when printable
    // sees the text.
    return printable(flattened(line));
}

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr int kFormat = 1;
// Sample frames a second, used to turn a stretch of timeline into a sound length that can be
// compared with what checkSound returned.
constexpr double kSoundRate = 44100;
const char* const kManifest = "pack.json";

// Calls fn(item, path) for every child placement of a symbol: those of its
// timeline (a button's looks hold none; the symbol reader refuses them).
template <class Fn>
void forEachChild(const SymbolDef& s, Fn fn) {
    // The index counts graphics as well as children, so the path handed to fn names the item's
    // real place in the list.
    for (std::size_t i = 0; i < s.items.size(); ++i)
        if (s.items[i].isChild()) fn(s.items[i], elementPath("items", i));
}

// Holds the state of a single load. files_ is shared by the readers of fonts, sounds, melodies and
// symbols, so a file checked for one symbol need not be checked again for the next. load moves
// pack_ out at its end, so an object serves for one call.
class PackLoader {
public:
    PackLoader(const fs::path& root, PictureCheck pictures) : files_(root, pictures == PictureCheck::Decode) {
        pack_.dir = root.string();
    }

    // Each step may rely on those before it: symbols need the fonts and sounds, the length check
    // needs the stage's fps, and checkNesting looks up children without a null test because
    // checkReferences has already refused unknown names.
    PackDef load() {
        const Where at{kManifest, ""};
        Json j = parseJson(at, files_.readText(at, "", kManifest));
        ObjectReader r(at, j, "",
                       {"format", "stage", "fonts", "settings", "sounds", "melodies", "root", "include", "symbols"});
        readFormat(r);
        readStage(ObjectReader(at, r.require("stage"), "stage", {"width", "height", "fps", "background"}));
        if (const Json* fonts = r.find("fonts")) readFonts(at, *fonts);
        if (const Json* settings = r.find("settings")) readSettings(at, *settings);
        if (const Json* sounds = r.find("sounds")) readSounds(at, *sounds);
        if (const Json* melodies = r.find("melodies")) pack_.melodies = readMelodies(at, *melodies, files_);
        pack_.root = r.string("root");
        std::vector<std::string> includes;
        // The list is read here but its files are opened after the manifest's own symbols. When a
        // name is in both, the fault therefore lies in the included file and names the manifest as
        // the earlier place.
        if (const Json* inc = r.find("include")) includes = readIncludeList(at, *inc);
        if (const Json* symbols = r.find("symbols")) readSymbols(at, *symbols);
        for (std::size_t i = 0; i < includes.size(); ++i) readInclude(at, elementPath("include", i), includes[i]);
        // The root is looked up only now because an included file may be the one that defines it.
        checkRoot(r);
        checkReferences();
        checkNesting();
        checkSoundLengths();
        // pack_ is a member, so without the move the return would copy the whole pack.
        return std::move(pack_);
    }

private:
    // ---- the manifest ------------------------------------------------------

    void readFormat(const ObjectReader& r) {
        const Json& f = r.require("format");
        // The type is tested before the value, so 1.0 is refused as not being an integer, while 2
        // is refused as another format.
        if (!f.is_number_integer()) r.fail("format", "expected an integer, found " + typeName(f));
        if (f != kFormat) r.fail("format", "this player reads format 1, not " + f.dump());
    }

    void readStage(const ObjectReader& r) {
        StageDef& s = pack_.stage;
        s.width = r.integer("width", 16, 8192);
        s.height = r.integer("height", 16, 8192);
        // May be fractional. The lower bound of 1 also keeps the division in checkSoundLengths
        // away from zero.
        s.fps = r.number("fps", 1, 240);
        s.background = r.colour("background", s.background);
    }

    void readFonts(const Where& at, const Json& j) {
        const auto& arr = asArray(at, j, "fonts");
        if (arr.size() > kFontsMax)
            fail(at, "fonts",
                 std::to_string(arr.size()) + " fonts; a pack carries at most " + std::to_string(kFontsMax));
        // The key is family and weight together: one family may be listed once as regular and once
        // as bold, but not twice as either.
        std::set<std::pair<std::string, bool>> faces;
        for (std::size_t i = 0; i < arr.size(); ++i) {
            ObjectReader r(at, arr[i], elementPath("fonts", i), {"family", "file", "bold"});
            FontDef f{r.string("family"), r.string("file"), r.boolean("bold", false)};
            if (f.family.empty()) r.fail("family", "the family name is empty");
            if (!faces.emplace(f.family, f.bold).second)
                r.fail("", "the " + std::string(f.bold ? "bold" : "regular") + " face of " + quote(f.family) +
                               " is listed twice");
            // Must come before the move below, which empties f.
            files_.checkFont(at, r.pathOf("file"), f.file);
            pack_.fonts.push_back(std::move(f));
        }
    }

    void readSettings(const Where& at, const Json& j) {
        // A setting is text the system shows (a quiz answer, a web address):
        // bounded as every text is.
        for (const auto& [key, value] : asObject(at, j, "settings"))
            pack_.settings[key] = asText(at, value, memberPath("settings", key));
    }

    void readSounds(const Where& at, const Json& j) {
        std::vector<std::string> files;
        // Entries that are not strings are passed over here without a fault; the second loop meets
        // them again and reports them with their path.
        for (const auto& [id, file] : asObject(at, j, "sounds"))
            if (file.is_string()) files.push_back(file.get<std::string>());
        files_.decodeSoundsAhead(files);
        for (const auto& [id, file] : asObject(at, j, "sounds")) {
            if (id.empty()) fail(at, "sounds", "a sound id is empty");
            std::string path = memberPath("sounds", id);
            SoundDef s{id, asString(at, file, path)};
            // Stored under the same id as the entry in pack_.sounds, so a sound that a symbol may
            // name also has a length here.
            soundFrames_[id] = files_.checkSound(at, path, s.file);
            pack_.sounds.emplace(id, std::move(s));
        }
    }

    std::vector<std::string> readIncludeList(const Where& at, const Json& j) {
        std::vector<std::string> list;
        std::set<std::string> seen;
        const auto& arr = asArray(at, j, "include");
        for (std::size_t i = 0; i < arr.size(); ++i) {
            const std::string& file = asString(at, arr[i], elementPath("include", i));
            // Names are compared as text, so two spellings of one path count as different files
            // here. Symbols such a file repeats are then refused by readSymbols.
            if (!seen.insert(file).second) fail(at, elementPath("include", i), quote(file) + " is included twice");
            list.push_back(file);
        }
        return list;
    }

    // ---- symbols -----------------------------------------------------------

    void readInclude(const Where& manifest, const std::string& path, const std::string& file) {
        const Where at{file, ""};
        // A file that cannot be read is blamed on the manifest's include entry; once its text is
        // there, faults name the included file itself.
        Json j = parseJson(at, files_.readText(manifest, path, file));
        // An included file carries symbols and nothing else, so includes do not nest and the fonts
        // and sounds stay those of the manifest.
        ObjectReader r(at, j, "", {"symbols"});
        readSymbols(at, r.require("symbols"));
    }

    void readSymbols(const Where& file, const Json& j) {
        SymbolContext ctx{pack_.fonts, pack_.sounds, files_};
        const auto& symbols = asObject(file, j, "symbols");
        // pack_.symbols already holds those of earlier files, so the bound applies to the whole
        // pack, and it is tested before any symbol of this file is read.
        if (pack_.symbols.size() + symbols.size() > kSymbolsMax)
            fail(file, "symbols", "the pack holds more than " + std::to_string(kSymbolsMax) + " symbols");
        for (const auto& [name, def] : symbols) {
            if (name.empty()) fail(file, "symbols", "a symbol name is empty");
            const Where at{file.file, name};
            if (const SymbolDef* earlier = pack_.symbol(name))
                fail(at, "", "the symbol is already defined in " + earlier->file);
            // Child names are not resolved at this point, so a symbol may place one that is
            // defined further down or in a later file.
            pack_.symbols.emplace(name, readSymbol(at, def, ctx));
        }
    }

    // ---- checks across symbols ---------------------------------------------

    void checkRoot(const ObjectReader& manifest) {
        const SymbolDef* root = pack_.symbol(pack_.root);
        if (!root) manifest.fail("root", quote(pack_.root) + " is not a symbol of the pack");
        if (root->kind != SymbolKind::Clip) manifest.fail("root", quote(pack_.root) + " is not a clip");
    }

    void checkReferences() {
        for (const auto& [name, s] : pack_.symbols) {
            const Where at{s.file, name};
            forEachChild(s, [&](const Item& item, const std::string& path) {
                // Looks among the symbols of the whole pack, whichever file they came from.
                if (!pack_.symbol(item.symbol))
                    fail(at, memberPath(path, "symbol"), quote(item.symbol) + " is not a symbol of the pack");
            });
        }
    }

    // A symbol may not contain itself, directly or through others: creating
    // it would never end. Nor may children nest deeper than kNestingMax: the
    // player walks the tree of clips level by level. Nor may one instance
    // hold more than kClipsMax clips at once: a few kilobytes of symbols that
    // each place ten of the next make billions. One depth-first walk with its
    // own stack checks all three, however the pack is shaped; a symbol is
    // counted once its children are.
    void checkNesting() {
        // One symbol being walked. The height starts at 1 for the symbol itself and grows as its
        // children finish.
        struct Step {
            const SymbolDef* symbol;
            std::size_t next = 0;  // the item to look at next
            int height = 1;        // levels of the subtree below, this one included
        };
        // Also the record of what is done: a symbol found here is not walked again, however many
        // others place it.
        std::map<std::string, int> height;  // finished symbols
        std::map<std::string, std::uint64_t> clips;
        // Holds the same names as chain. The set answers quickly whether a symbol is being walked;
        // chain keeps their order for the message of failCycle.
        std::set<std::string> open;  // on the stack
        std::vector<Step> stack;
        std::vector<std::string> chain;
        for (const auto& [name, first] : pack_.symbols) {
            if (height.count(name)) continue;
            stack.push_back({&first});
            open.insert(name);
            chain.push_back(name);
            while (!stack.empty()) {
                Step& top = stack.back();
                const auto& items = top.symbol->items;
                if (top.next < items.size()) {
                    // Advanced before going down, so the parent resumes at the following item, and
                    // next - 1 is the item just entered.
                    std::size_t i = top.next++;
                    const Item& item = items[i];
                    if (!item.isChild()) continue;
                    // A child that is still open is one of the symbols that led here, so placing
                    // it closes a loop.
                    if (open.count(item.symbol)) failCycle(*top.symbol, item.symbol, elementPath("items", i), chain);
                    auto done = height.find(item.symbol);
                    if (done != height.end()) {
                        raise(top, done->second + 1, i);
                        continue;
                    }
                    // This may move the stack's elements and leave top dangling, so nothing may
                    // use top between here and the next turn of the loop.
                    stack.push_back({pack_.symbol(item.symbol)});
                    open.insert(item.symbol);
                    chain.push_back(item.symbol);
                    continue;
                }
                int h = top.height;
                // Refers to the name inside pack_, not inside the step, so it stays valid after
                // the pop below.
                const std::string& finished = top.symbol->name;
                height[finished] = h;
                clips[finished] = checkClips(*top.symbol, clips);
                open.erase(finished);
                chain.pop_back();
                stack.pop_back();
                if (!stack.empty()) {
                    Step& parent = stack.back();
                    // For a chain where a places b and b places c, c finishes with 1, which raises
                    // b to 2, and b then raises a to 3.
                    raise(parent, h + 1, parent.next - 1);
                }
            }
        }
    }

    // Named on the first symbol whose instance passes the bound: its
    // children are within it, so the count stays exact.
    static std::uint64_t checkClips(const SymbolDef& s, const std::map<std::string, std::uint64_t>& clips) {
        // Reads the children's counts from the map, so it may be called only once they are
        // finished, as checkNesting does.
        std::uint64_t n = clipsAtOnce(s, clips);
        if (n > kClipsMax)
            fail(Where{s.file, ""}, "",
                 "symbol " + s.name + " would make " + std::to_string(n) + " clips; at most " +
                     std::to_string(kClipsMax));
        return n;
    }

    // A step's subtree gains a level through its item `i`.
    template <class Step>
    static void raise(Step& step, int height, std::size_t i) {
        // A shallower child changes nothing, so the limit needs testing only when the height
        // grows. This is a template because the type Step is local to checkNesting.
        if (height <= step.height) return;
        step.height = height;
        if (height > kNestingMax)
            fail(Where{step.symbol->file, step.symbol->name}, memberPath(elementPath("items", i), "symbol"),
                 "nesting deeper than " + std::to_string(kNestingMax) + " levels of children");
    }

    [[noreturn]] static void failCycle(const SymbolDef& s, const std::string& target, const std::string& path,
                                       const std::vector<std::string>& chain) {
        // The loop, told from the symbol whose item closes it; a long one by
        // its ends, so that the line stays readable.
        auto start = std::find(chain.begin(), chain.end(), target);
        // The last name in the chain is s itself, so it is left out of the copied stretch and
        // added at both ends. With chain a, b, c and an item of c that places b, the loop reads "c
        // -> b -> c"; a symbol that places itself reads "a -> a".
        std::vector<std::string> names{s.name};
        names.insert(names.end(), start, chain.end() - 1);
        names.push_back(s.name);
        constexpr std::size_t kShown = 4;
        std::string loop;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Beyond eight names the middle is cut. With 11 names, 0 to 3 are written, then "...
            // (3 more)", and i jumps to 7 so that 7 to 10 follow.
            if (names.size() > 2 * kShown && i == kShown) {
                loop += " -> ... (" + std::to_string(names.size() - 2 * kShown) + " more)";
                i = names.size() - kShown;
            }
            loop += (loop.empty() ? "" : " -> ") + names[i];
        }
        fail(Where{s.file, s.name}, memberPath(path, "symbol"), "the symbol contains itself (" + loop + ")");
    }

    // A timeline locked to a sound may not outrun it: the sound lasts at
    // least to the start of the timeline's last frame.
    void checkSoundLengths() {
        for (const auto& [name, s] : pack_.symbols) {
            if (s.sound.empty()) continue;
            // Frame n starts (n - 1) / fps seconds in. At 24 fps, 49 frames need 48 / 24 = 2
            // seconds, or 88200 sample frames; a timeline of one frame needs none.
            double needed = (s.frames - 1) / pack_.stage.fps * kSoundRate;
            // Cannot miss: the symbol reader accepts only ids found in pack_.sounds, and
            // readSounds records a length for each of those.
            std::int64_t has = soundFrames_.at(s.sound);
            // Half a sample frame of slack covers a need that is not whole. Two frames at 24 fps
            // need 1837.5, so a sound of 1837 passes and one of 1836 does not.
            if (static_cast<double>(has) + 0.5 < needed)
                fail(Where{s.file, s.name}, "sound",
                     quote(s.sound) + " lasts " + std::to_string(has) + " sample frames, shorter than the " +
                         std::to_string(s.frames) + " frames of the timeline (" +
                         std::to_string(static_cast<std::int64_t>(needed)) + " sample frames to its last frame)");
        }
    }

    PackFiles files_;
    PackDef pack_;
    std::map<std::string, std::int64_t> soundFrames_;
};

}  // namespace
}  // namespace content

std::variant<PackDef, LoadError> loadPack(const std::string& dir, PictureCheck pictures) {
    namespace fs = std::filesystem;
    try {
        std::error_code ec;
        // An empty name stands for the current folder.
        fs::path given = dir.empty() ? fs::path(".") : fs::path(dir);
        if (!fs::is_directory(given, ec)) return LoadError{"", "", 0, "\"" + dir + "\" is not a folder"};
        // PackFiles requires an absolute, canonical root. The call to absolute has no error code
        // and may throw, which the handlers below catch.
        fs::path root = fs::weakly_canonical(fs::absolute(given), ec);
        if (ec) return LoadError{"", "", 0, "\"" + dir + "\" cannot be resolved: " + ec.message()};
        // Tested here so that a folder that is no pack gets a plain message before any reading
        // starts.
        if (!fs::exists(root / content::kManifest, ec))
            return LoadError{content::kManifest, "", 0, "there is no such file in " + root.string()};
        return content::PackLoader(root, pictures).load();
    } catch (const content::Fault& f) {
        // A Fault already carries its file, symbol and frame, so it is passed on as it is.
        return f.error;
    } catch (const std::exception& e) {
        // Other standard exceptions, such as running out of memory, know no place in the pack, so
        // their text is all there is to report.
        return LoadError{"", "", 0, std::string("the pack cannot be loaded: ") + e.what()};
    }
}

}  // namespace lp
