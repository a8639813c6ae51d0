/*
 * Turns JSON text into a checked tree and hands out typed values from it, ending the load with a
 * thrown Fault that names file, symbol and key path. parseJson drives DomBuilder through the
 * parser's events and words what the builder noted once the parse is over, while too deep nesting
 * throws from inside it. The single-value checks test type and range, and ObjectReader applies
 * them to an object's members with the member's path filled in. Readers and returned references
 * point into the caller's Json and Where, which must outlive them.
 */
#include "content/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <variant>

namespace lp::content {

namespace {

std::string show(double v) {
    char buf[32];
    // Ten significant digits without trailing zeros: 0.1 reads as 0.1, where std::to_string would
    // give 0.100000.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

[[noreturn]] void wrongType(const Where& at, const Json& j, std::string_view path, std::string_view wanted) {
    fail(at, path, "expected " + std::string(wanted) + ", found " + typeName(j));
}

// Line and column (both from 1) of a byte offset, for parse errors.
std::pair<std::size_t, std::size_t> lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The parser's own text without its "[json.exception...] parse error at
// line L, column C: " lead, which the loader states in its own words.
std::string parserReason(const char* what) {
    std::string s = what;
    auto colon = s.find(": ");
    // Only the first ": " ends the lead, later ones belong to the reason; a text without the lead
    // comes back whole.
    if (s.rfind("[json.exception", 0) == 0 && colon != std::string::npos) s.erase(0, colon + 2);
    return s;
}

using Segment = std::variant<std::string, std::size_t>;

// The segments "items", 2, "rect" give "items[2].rect"; an empty range gives "", which fail()
// takes as no path.
std::string joinPath(std::vector<Segment>::const_iterator begin, std::vector<Segment>::const_iterator end) {
    std::string path;
    for (auto it = begin; it != end; ++it) {
        if (const auto* key = std::get_if<std::string>(&*it))
            path = memberPath(path, *key);
        else
            path = elementPath(path, std::get<std::size_t>(*it));
    }
    return path;
}

// A place in a file given by parser segments: inside a symbol when it lies
// under "symbols"/NAME, with the key path relative to that symbol.
struct Place {
    Where at;
    std::string path;
};

Place placeOf(const Where& file, const std::vector<Segment>& segs) {
    const auto* top = segs.empty() ? nullptr : std::get_if<std::string>(&segs.front());
    // "symbols", "Ball", "frames", 3 becomes symbol Ball with path "frames[3]". The size test
    // guards segs[1] and the step past two segments below.
    if (top && *top == "symbols" && segs.size() >= 2 && std::holds_alternative<std::string>(segs[1]))
        return {Where{file.file, std::get<std::string>(segs[1])}, joinPath(segs.begin() + 2, segs.end())};
    return {file, joinPath(segs.begin(), segs.end())};
}

// Builds the document from the parser's events, in time linear in the text
// (the parser's own callback mode rescans an object at every member), and
// remembers the first key that appears twice in one object and where the
// parser stands, for the messages.
class DomBuilder {
public:
    explicit DomBuilder(const Where& at) : at_(at) {}

    // The parser goes on while a handler returns true; parse_error returns false, which makes
    // sax_parse return false too.
    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(Json(v)); }
    bool string(Json::string_t& v) { return put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return put(Json(std::move(v))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& k) {
        Level& top = levels_.back();
        auto& members = top.node->get_ref<Json::object_t&>();
        // A repeated key leaves the first member in place, and its new value then overwrites the
        // old one through the slot. The key is read back from the map because `k` may have been
        // moved from.
        auto [it, fresh] = members.try_emplace(std::move(k));
        top.key = it->first;
        top.slot = &it->second;
        // Needs top.key set above, since currentPath() reads it; later repeats do not replace the
        // first.
        if (!fresh && !duplicate_) duplicate_ = currentPath();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        // Syntax errors and numbers out of range both arrive here, and the exception's type tells
        // them apart.
        if (const auto* p = dynamic_cast<const Json::parse_error*>(&e)) {
            syntaxByte_ = p->byte;
            error_ = p->what();
        } else {
            overflow_ = true;  // a number too large for a double
            error_ = e.what();
            overflowPath_ = currentPath();
        }
        return false;
    }

    Json& root() { return root_; }
    const std::optional<std::vector<Segment>>& duplicate() const { return duplicate_; }
    const std::string& error() const { return error_; }
    std::size_t syntaxByte() const { return syntaxByte_; }
    bool overflow() const { return overflow_; }
    const std::vector<Segment>& overflowPath() const { return overflowPath_; }

    // Segments from the top level down to the value being read.
    std::vector<Segment> currentPath() const {
        std::vector<Segment> p;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            if (l.node->is_object()) {
                p.emplace_back(l.key);
            } else {
                std::size_t n = l.node->size();
                // An outer list already holds the child being read, so its index is size - 1; the
                // innermost list does not hold the value yet, so its index is size. At x in [10,
                // [20, x]] the sizes are 2 and 1, giving "[1][1]".
                p.emplace_back(i + 1 < levels_.size() && n > 0 ? n - 1 : n);
            }
        }
        return p;
    }

private:
    // The pointers stay valid because values are added only to the innermost level: a parent list
    // cannot grow, and so move its elements, until the child's level is popped.
    struct Level {
        Json* node;
        std::string key;       // in an object: the member being read
        Json* slot = nullptr;  // its value
    };

    // Stores a value where the parser stands and returns its final address, which open() keeps as
    // the new level's node. In an object, key() must have set the slot first.
    Json* place(Json&& v) {
        if (levels_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& top = levels_.back();
        if (top.node->is_array()) {
            auto& arr = top.node->get_ref<Json::array_t&>();
            arr.push_back(std::move(v));
            return &arr.back();
        }
        *top.slot = std::move(v);
        return top.slot;
    }

    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }

    bool open(Json&& container) {
        // Tested before the new level is added: with a limit of 64, the 64th nested container
        // passes and the 65th fails.
        if (levels_.size() >= kJsonDepthMax) {
            Place p = placeOf(at_, currentPath());
            fail(p.at, p.path, "lists and objects nest deeper than " + std::to_string(kJsonDepthMax) + " levels");
        }
        // place() runs before the push, while the back of levels_ is still the parent.
        levels_.push_back(Level{place(std::move(container)), {}, nullptr});
        return true;
    }

    bool close() {
        levels_.pop_back();
        return true;
    }

    const Where& at_;
    Json root_;
    std::vector<Level> levels_;
    std::optional<std::vector<Segment>> duplicate_;
    std::string error_;
    std::size_t syntaxByte_ = 0;
    bool overflow_ = false;
    std::vector<Segment> overflowPath_;
};

// Reports a repeated key in the words of the format: a symbol defined twice,
// a label used twice, or a plain key that appears twice.
[[noreturn]] void failDuplicate(const Where& file, std::vector<Segment> segs) {
    // key() recorded the path, so its last segment is the repeated key itself; without it the path
    // names the object that holds the key.
    std::string key = std::get<std::string>(segs.back());
    segs.pop_back();
    if (segs.size() == 1 && std::get_if<std::string>(&segs[0]) && std::get<std::string>(segs[0]) == "symbols")
        fail(Where{file.file, key}, "", "the symbol is defined twice in this file");
    Place p = placeOf(file, segs);
    // "symbols", "Ball", "labels", "go" arrives here as symbol Ball with path "labels" and key
    // "go".
    if (!p.at.symbol.empty() && p.path == "labels") fail(p.at, p.path, "label " + quote(key) + " is used twice");
    fail(p.at, p.path, "key " + quote(key) + " appears twice");
}

// The number text of the parser's "number overflow parsing '1e999'".
std::string overflowingNumber(const char* what) {
    std::string s = what;
    auto open = s.find('\'');
    auto close = s.rfind('\'');
    // Without two separate quotes there is no number to cut out, and the general words stand in.
    return open != std::string::npos && close > open ? s.substr(open + 1, close - open - 1) : "a number";
}

}  // namespace

void fail(const Where& at, std::string_view path, std::string_view message, int frame) {
    LoadError e;
    e.file = at.file;
    e.symbol = at.symbol;
    e.frame = frame;
    // Path "hz[3]" puts "hz[3]: " before the message; an empty path adds no colon.
    e.message = path.empty() ? std::string(message) : std::string(path) + ": " + std::string(message);
    throw Fault{std::move(e)};
}

std::string quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Dots inside a key are not escaped, so a path is for reading in messages and cannot be split back
// into keys.
std::string memberPath(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
}

std::string elementPath(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

Json parseJson(const Where& at, const std::string& text) {
    DomBuilder dom(at);
    if (!Json::sax_parse(text, &dom)) {
        // Must come before the syntax branch: an overflow also fails the parse but leaves
        // syntaxByte() at 0.
        if (dom.overflow()) {
            Place p = placeOf(at, dom.overflowPath());
            fail(p.at, p.path, overflowingNumber(dom.error().c_str()) + " is not a finite number");
        }
        std::size_t byte = dom.syntaxByte();
        // The parser counts bytes from 1 and lineAndColumn takes an offset from 0, so byte 3
        // becomes offset 2.
        auto [line, column] = lineAndColumn(text, byte > 0 ? byte - 1 : 0);
        fail(at, "",
             "not valid JSON at byte " + std::to_string(byte) + " (line " + std::to_string(line) + ", column " +
                 std::to_string(column) + "): " + parserReason(dom.error().c_str()));
    }
    // Reached only when the whole text parsed, so a syntax error is reported ahead of a repeated
    // key that precedes it.
    if (dom.duplicate()) failDuplicate(at, *dom.duplicate());
    // root() returns a reference; without the move the whole tree would be copied.
    return std::move(dom.root());
}

std::string typeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::null:
            return "null";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + show(j.get<double>());
        default:
            return "an unsupported value";
    }
}

int asInteger(const Where& at, const Json& j, std::string_view path, int lo, int hi) {
    // The way the number is written decides: 3 passes, while 3.0 is a float to the parser and
    // fails.
    if (!j.is_number_integer()) wrongType(at, j, path, "an integer");
    bool inRange;
    std::string shown;
    // The range is tested in 64 bits before narrowing; 4294967297 cut to a 32-bit int would be 1
    // and could pass.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        // Negative bounds must not reach the casts: -1 would turn into the largest unsigned value,
        // so a negative `hi` refuses everything and a negative `lo` counts as 0.
        inRange = hi >= 0 && u >= static_cast<std::uint64_t>(std::max(lo, 0)) && u <= static_cast<std::uint64_t>(hi);
        shown = std::to_string(u);
    } else {
        auto v = j.get<std::int64_t>();
        inRange = v >= lo && v <= hi;
        shown = std::to_string(v);
    }
    if (!inRange) fail(at, path, shown + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return j.get<int>();
}

double asNumber(const Where& at, const Json& j, std::string_view path, double lo, double hi) {
    if (!j.is_number()) wrongType(at, j, path, "a number");
    double v = j.get<double>();
    // NaN would pass the range test below, as both its comparisons are false.
    if (!std::isfinite(v)) fail(at, path, show(v) + " is not a finite number");
    if (v < lo || v > hi) fail(at, path, show(v) + " is outside " + show(lo) + ".." + show(hi));
    return v;
}

bool asBool(const Where& at, const Json& j, std::string_view path) {
    if (!j.is_boolean()) wrongType(at, j, path, "true or false");
    return j.get<bool>();
}

const std::string& asString(const Where& at, const Json& j, std::string_view path) {
    if (!j.is_string()) wrongType(at, j, path, "a string");
    return j.get_ref<const std::string&>();
}

const std::string& asText(const Where& at, const Json& j, std::string_view path) {
    const std::string& text = asString(at, j, path);
    // The limit counts bytes, so a two-byte UTF-8 letter counts twice; exactly kTextMax bytes
    // still pass.
    if (text.size() > kTextMax)
        fail(at, path,
             "a text of " + std::to_string(text.size()) + " bytes; a text holds at most " + std::to_string(kTextMax));
    return text;
}

Colour asColour(const Where& at, const Json& j, std::string_view path) {
    const std::string& s = asString(at, j, path);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // The length is tested first, so an empty string never reaches s[0].
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              std::all_of(s.begin() + 1, s.end(), [&](char c) { return hex(c) >= 0; });
    if (!ok) fail(at, path, quote(s) + " is not a colour (#RRGGBB or #RRGGBBAA)");
    // Relies on the check above, as hex() gives -1 for other characters. "#FF8000" yields 15*16+15
    // = 255, 8*16+0 = 128 and 0, with alpha 255 when its digits are absent.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(hex(s[i]) * 16 + hex(s[i + 1])); };
    return Colour{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : std::uint8_t{255}};
}

const Json::array_t& asArray(const Where& at, const Json& j, std::string_view path) {
    if (!j.is_array()) wrongType(at, j, path, "a list");
    return j.get_ref<const Json::array_t&>();
}

const Json::object_t& asObject(const Where& at, const Json& j, std::string_view path) {
    if (!j.is_object()) wrongType(at, j, path, "an object");
    return j.get_ref<const Json::object_t&>();
}

// Members are initialised in the order the class declares them, so asObject reads `path` before
// path_ moves it away; keep path_ declared after object_.
ObjectReader::ObjectReader(const Where& at, const Json& j, std::string path,
                           std::initializer_list<std::string_view> known)
    : at_(at), object_(asObject(at, j, path)), path_(std::move(path)) {
    for (const auto& [key, value] : object_) {
        // Refusing unknown keys here means a misspelt optional key ends the load instead of
        // silently giving its fallback.
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string list;
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        ::lp::content::fail(at_, path_, "unknown key " + quote(key) + " (known here: " + list + ")");
    }
}

bool ObjectReader::has(std::string_view key) const { return find(key) != nullptr; }

// A member set to null is found, so it fails its type check rather than taking the fallback.
const Json* ObjectReader::find(std::string_view key) const {
    auto it = object_.find(std::string(key));
    return it == object_.end() ? nullptr : &it->second;
}

const Json& ObjectReader::require(std::string_view key) const {
    const Json* j = find(key);
    // Plain `fail` would find the member function, which takes a key first. The path is the
    // enclosing object's, since the member does not exist.
    if (!j) ::lp::content::fail(at_, path_, "missing required key " + quote(key));
    return *j;
}

int ObjectReader::integer(std::string_view key, int lo, int hi) const {
    return asInteger(at_, require(key), pathOf(key), lo, hi);
}

// The fallback is returned as given, not tested against lo..hi.
int ObjectReader::integer(std::string_view key, int lo, int hi, int fallback) const {
    const Json* j = find(key);
    return j ? asInteger(at_, *j, pathOf(key), lo, hi) : fallback;
}

double ObjectReader::number(std::string_view key, double lo, double hi) const {
    return asNumber(at_, require(key), pathOf(key), lo, hi);
}

double ObjectReader::number(std::string_view key, double lo, double hi, double fallback) const {
    const Json* j = find(key);
    return j ? asNumber(at_, *j, pathOf(key), lo, hi) : fallback;
}

bool ObjectReader::boolean(std::string_view key, bool fallback) const {
    const Json* j = find(key);
    return j ? asBool(at_, *j, pathOf(key)) : fallback;
}

const std::string& ObjectReader::string(std::string_view key) const { return asString(at_, require(key), pathOf(key)); }

// Returns a copy, unlike the required form, because the fallback is a parameter that ends with the
// call.
std::string ObjectReader::string(std::string_view key, std::string fallback) const {
    const Json* j = find(key);
    return j ? asString(at_, *j, pathOf(key)) : fallback;
}

Colour ObjectReader::colour(std::string_view key, Colour fallback) const {
    const Json* j = find(key);
    return j ? asColour(at_, *j, pathOf(key)) : fallback;
}

// Tells an absent colour from a given one; a malformed one still fails.
std::optional<Colour> ObjectReader::optionalColour(std::string_view key) const {
    const Json* j = find(key);
    if (!j) return std::nullopt;
    return asColour(at_, *j, pathOf(key));
}

// An empty key places the fault at the object itself.
void ObjectReader::fail(std::string_view key, std::string_view message, int frame) const {
    ::lp::content::fail(at_, key.empty() ? path_ : pathOf(key), message, frame);
}

}  // namespace lp::content
