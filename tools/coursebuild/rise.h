#pragma once
// The rising end of a yes/no question: the sentence as its voice says it
// (`shape`: the voice's own pitch and formant change), its end made to rise
// by the size layout.h sets, and measured as a listener will hear it.

#include "tools/coursebuild/audio.h"

namespace cb {

Sound riseAtEnd(const Sound& part, VoiceShape shape);

}  // namespace cb
