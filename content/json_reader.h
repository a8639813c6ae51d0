#pragma once
// Typed, checked access to the JSON of a course pack file. Every reader names
// the place it reads (file, symbol, key path) so that the first fault becomes
// one precise LoadError. Faults travel as a Fault exception inside the loader
// and are turned into a value at loadPack's edge.

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/pack_loader.h"
#include "runtime/defs.h"

namespace lp::content {

using Json = nlohmann::json;

// Where the reader stands: the pack file and, inside a symbol, its name.
struct Where {
    std::string file;
    std::string symbol;
};

struct Fault {
    LoadError error;
};

// Ends the load with a fault at `path` (a key path such as
// "items[2].rect.fill"; empty for the file's top level).
[[noreturn]] void fail(const Where& at, std::string_view path, std::string_view message, int frame = 0);

// `s` in double quotes, for messages.
std::string quote(std::string_view s);

// Path of a member or an element under `path`.
std::string memberPath(std::string_view path, std::string_view key);
std::string elementPath(std::string_view path, std::size_t index);

// Parses `text` (the content of `at.file`). Syntax errors name the byte,
// line and column; a key that appears twice in one object is a fault too
// (JSON parsers otherwise keep one of the two silently).
Json parseJson(const Where& at, const std::string& text);

// Value checks, each failing with a message that names `path`.
std::string typeName(const Json& j);
int asInteger(const Where& at, const Json& j, std::string_view path, int lo, int hi);
double asNumber(const Where& at, const Json& j, std::string_view path, double lo, double hi);
bool asBool(const Where& at, const Json& j, std::string_view path);
const std::string& asString(const Where& at, const Json& j, std::string_view path);
// A string the system shows or draws, within kTextMax bytes.
const std::string& asText(const Where& at, const Json& j, std::string_view path);
Colour asColour(const Where& at, const Json& j, std::string_view path);
const Json::array_t& asArray(const Where& at, const Json& j, std::string_view path);
const Json::object_t& asObject(const Where& at, const Json& j, std::string_view path);

// Bounds that apply across the format.
inline constexpr double kPositionLimit = 100000;
inline constexpr double kSizeLimit = 100000;
inline constexpr double kScaleLimit = 1000;
inline constexpr double kFontSizeMin = 1, kFontSizeMax = 1000;
inline constexpr int kFramesMax = 100000;
// Counts no real course comes near; past them a pack is refused before it
// can cost memory or time out of proportion to what it draws.
inline constexpr int kNestingMax = 100;             // levels of children below a symbol
inline constexpr std::uint64_t kClipsMax = 100000;  // clips one symbol's instance holds at once
inline constexpr std::size_t kJsonDepthMax = 64;    // levels of JSON lists and objects
inline constexpr std::size_t kSymbolsMax = 10000;
inline constexpr std::size_t kFontsMax = 100;    // faces, each family's regular and bold
inline constexpr std::size_t kItemsMax = 10000;  // items of one display list
inline constexpr std::size_t kTextMax = 10000;   // bytes of one text
inline constexpr int kPictureSideMax = 8192;     // pixels
inline constexpr std::int64_t kPicturePixelsMax = 4096 * 4096;

// A JSON object whose keys must all be among `known`. Members are read by
// name; a reader without a default makes its key required.
class ObjectReader {
public:
    ObjectReader(const Where& at, const Json& j, std::string path, std::initializer_list<std::string_view> known);

    const Where& where() const { return at_; }
    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view key) const { return memberPath(path_, key); }

    bool has(std::string_view key) const;
    const Json* find(std::string_view key) const;
    const Json& require(std::string_view key) const;

    int integer(std::string_view key, int lo, int hi) const;
    int integer(std::string_view key, int lo, int hi, int fallback) const;
    double number(std::string_view key, double lo, double hi) const;
    double number(std::string_view key, double lo, double hi, double fallback) const;
    bool boolean(std::string_view key, bool fallback) const;
    const std::string& string(std::string_view key) const;
    std::string string(std::string_view key, std::string fallback) const;
    Colour colour(std::string_view key, Colour fallback) const;
    std::optional<Colour> optionalColour(std::string_view key) const;

    [[noreturn]] void fail(std::string_view key, std::string_view message, int frame = 0) const;

private:
    const Where& at_;
    const Json::object_t& object_;
    std::string path_;
};

}  // namespace lp::content
