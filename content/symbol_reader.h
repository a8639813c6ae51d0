#pragma once
// Reads one symbol of a pack file: a clip's timeline and display list, a
// button's looks, a text field or a slider. References to other symbols are
// checked later, once every file is read (see pack_loader.cpp).

#include <map>
#include <string>
#include <vector>

#include "content/json_reader.h"
#include "content/pack_files.h"
#include "runtime/defs.h"

namespace lp::content {

// What a symbol may name that the manifest has already declared.
struct SymbolContext {
    const std::vector<FontDef>& fonts;
    const std::map<std::string, SoundDef>& sounds;
    PackFiles& files;
};

// `at` names the file and the symbol; key paths in faults are relative to
// the symbol's object.
SymbolDef readSymbol(const Where& at, const Json& j, SymbolContext& ctx);

// Whether `name` is a valid instance name: letters, digits and '_'.
bool isInstanceName(const std::string& name);

}  // namespace lp::content
