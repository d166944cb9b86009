#pragma once

// Qt Multimedia starts its PulseAudio client together with the list of
// cameras (Qt 6.4 offers no way to have one without the other) and, where no
// sound server runs, prints "PulseAudioService: pa_context_connect() failed"
// on every start. Korvani plays no sound: from the first call on, that one
// line is dropped and every other message passes on as before. Any thread.
void quietAudioNotice();
