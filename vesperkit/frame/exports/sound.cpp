// Exports of the sound-effect channels. Without a started engine each answers 0.
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

namespace {

// Runs `body` on the sound manager, which a started root always has.
template <class Body>
int with_sound(Body&& body) {
    // With no started root the answer is 0 and the lambda does not run.
    return vesperkit::frame::with_started_root(0, [&](CTARN& root) {
        CTarnSound* sound = root.tarn_sound();
        // The manager pointer is still checked before use; the cast turns a bool result into 1 or
        // 0.
        return sound ? static_cast<int>(body(*sound)) : 0;
    });
}

}  // namespace

int Sound_Prepare(int nCh, int nNum) {
    return with_sound([&](CTarnSound& s) { return s.prepare(nCh, nNum); });
}

int Sound_PrepareFromFile(int nCh, IString* path) {
    // A null path short-circuits to false, which becomes 0, without calling the manager; otherwise
    // the string's bytes are passed on.
    return with_sound([&](CTarnSound& s) { return path && s.prepare_from_file(nCh, path->Get()); });
}

int Sound_PrepareFromMemory(int nCh, const void* data, int nSize) {
    // data and nSize are forwarded unchecked.
    return with_sound([&](CTarnSound& s) { return s.prepare_from_memory(nCh, data, nSize); });
}

int Sound_Unprepare(int nCh) {
    return with_sound([&](CTarnSound& s) { return s.unprepare(nCh); });
}

int Sound_Play(int nCh) {
    return with_sound([&](CTarnSound& s) { return s.play(nCh); });
}

int Sound_Stop(int nCh) {
    return with_sound([&](CTarnSound& s) { return s.stop(nCh); });
}

// A 0 here can mean "not playing" or "no started root".
int Sound_IsPlay(int nCh) {
    return with_sound([&](CTarnSound& s) { return s.is_play(nCh); });
}

// Any nonzero bStop counts as true.
int Sound_Fade(int nCh, int nTime, int nVolume, int bStop) {
    return with_sound([&](CTarnSound& s) { return s.fade(nCh, nTime, nVolume, bStop != 0); });
}

int Sound_IsFade(int nCh) {
    return with_sound([&](CTarnSound& s) { return s.is_fade(nCh); });
}

int Sound_StopFade(int nCh) {
    return with_sound([&](CTarnSound& s) { return s.stop_fade(nCh); });
}

int Sound_GetTimeLength(int nCh) {
    return with_sound([&](CTarnSound& s) { return s.time_length(nCh); });
}

int Sound_GetGroupNum(int nCh) {
    return with_sound([&](CTarnSound& s) { return s.group_of_channel(nCh); });
}

int Sound_GetGroupNumFromDataNum(int nNum) {
    return with_sound([&](CTarnSound& s) { return s.group_of_data(nNum); });
}

// The engine's channel number is returned as it comes.
int Sound_GetUnuseChannel() {
    return with_sound([&](CTarnSound& s) { return s.unused_channel(); });
}

int Sound_IsExist(int nNum) {
    return with_sound([&](CTarnSound& s) { return s.exists(nNum); });
}
