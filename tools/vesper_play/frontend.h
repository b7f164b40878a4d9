#pragma once
// What a run shows and hears beyond its files. Headless there is none; in live mode a window, the
// speakers and the person at the keyboard. Everything is called on the script thread.
#include <cstdint>
#include <string>
#include <vector>

#include "host/audio_mixer.h"
#include "host/surface.h"
#include "platform/message_box.h"
#include "scene.h"

namespace vesper_play {

class Frontend {
public:
    virtual ~Frontend() = default;
    // What the person did since the last call, as the scene statements that do the same (`!key`,
    // `!mouse`, `!wheel`, `!focus`, `!frame`), so that a live run and its recording behave alike.
    virtual std::vector<Statement> take_input() = 0;
    // After each presentation of the main surface: show its window image.
    virtual void presented(host::MainSurface& surface) = 0;
    // Where the mix goes to be heard; null when muted.
    virtual host::AudioSink* audio_sink() = 0;
    // The run's clock reached `tick_ms`: wait until as much real time has passed.
    virtual void pace(uint32_t tick_ms) = 0;
    // `!pause`: wait for a key, or for the window to close.
    virtual void pause() = 0;
    // The person closed the window: the run stops at the next statement.
    virtual bool closed() = 0;
    // A message box the scene did not answer with `!answer`.
    virtual platform::MessageBoxAnswer ask(const platform::MessageBoxRequest& request) = 0;
    // The run stopped on `message` (a failed check or a scene error): keep the last frame on show
    // with the message until the person closes the window.
    virtual void hold(const std::string& message) = 0;
};

}  // namespace vesper_play
