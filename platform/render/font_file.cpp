/*
 * Tries a font by opening its first face with FreeType, and turns a failure into a phrase with
 * FreeType's text for the error, or its number when the table has none.
 */
#include "platform/render/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace lp {

namespace {

// FreeType's own error texts, from its error list (FT_Error_String is empty
// unless FreeType was built with them).
const char* freetypeErrorText(FT_Error err) {
#undef FTERRORS_H_
// These macros turn FreeType's error header into the rows of the table below. Its include guard is
// undefined first so that the header expands again here. The closing row has a null text, which
// the search skips.
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
    { 0, nullptr }        \
    }                     \
    ;
    static const struct {
        int code;
        const char* text;
    } errors[] =
#include FT_ERRORS_H
        for (const auto& e : errors) if (e.text && e.code == err) return e.text;
    return nullptr;
}

}  // namespace

std::string probeFontFile(const std::filesystem::path& file) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return "cannot be checked: FreeType does not start";
    FT_Face face = nullptr;
    FT_Error err = FT_New_Face(lib, file.c_str(), 0, &face);
    // The face belongs to the library, so it has to go first.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (err == 0) return {};
    const char* why = freetypeErrorText(err);
    return "does not load as a font (" + (why ? std::string(why) : "FreeType error " + std::to_string(err)) + ")";
}

}  // namespace lp
