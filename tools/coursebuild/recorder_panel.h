#pragma once
// The generated recorder panel Recordd: its frames come from the recorder's
// table (recorder/recorder_table.h), its look from the course's palette.

#include "tools/coursebuild/symbols.h"

namespace cb {

// Adds Recordd's symbol and the symbols of its children to `symbols`.
void recorderPanel(const ArtLookup& art, Json& symbols);

}  // namespace cb
