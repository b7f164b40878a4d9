// Exports of the music channels. Each first makes sure music is started (the music system is bound
// on first use); when that fails, or there is no engine, it answers 0.
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

namespace {

// The body's result goes through static_cast<int>, so a bool from CTarnMusic becomes 1 or 0 and
// any other integer result is narrowed to int; the template lets every export share one lambda
// shape whatever its return type.
template <class Body>
int with_music(Body&& body) {
    // The outer 0 is what with_started_root answers without a started root; the lambda's own 0s
    // cover the music-specific failures.
    return vesperkit::frame::with_started_root(0, [&](CTARN& root) {
        // The || short-circuits, so tarn_music is only read after InitMusicIfUninit reported
        // success; the null check keeps the dereference on the next line from touching a null
        // pointer.
        if (!root.InitMusicIfUninit() || !root.tarn_music()) return 0;
        // tarn_music is asked a second time here rather than kept from the check above.
        return static_cast<int>(body(*root.tarn_music()));
    });
}

}  // namespace

int Music_Prepare(int nCh, int nNum) {
    return with_music([&](CTarnMusic& m) { return m.prepare(nCh, nNum); });
}

int Music_Unprepare(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.unprepare(nCh); });
}

int Music_Play(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.play(nCh); });
}

int Music_Stop(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.stop(nCh); });
}

// A 0 here means either "not playing" or "music unavailable"; the export gives the caller no way
// to tell them apart.
int Music_IsPlay(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.is_play(nCh); });
}

int Music_IsExist(int nNum) {
    return with_music([&](CTarnMusic& m) { return m.exists(nNum); });
}

// bStop is reduced to a bool, so any nonzero value, such as 2 or -1, requests the stop.
int Music_Fade(int nCh, int nTime, int nVolume, int bStop) {
    return with_music([&](CTarnMusic& m) { return m.fade(nCh, nTime, nVolume, bStop != 0); });
}

int Music_StopFade(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.stop_fade(nCh); });
}

int Music_IsFade(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.is_fade(nCh); });
}

int Music_Pause(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.pause(nCh); });
}

int Music_Restart(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.restart(nCh); });
}

int Music_IsPause(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.is_pause(nCh); });
}

// As with the other getters, a failure answers 0, the same value as a position of 0.
int Music_GetPos(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.position(nCh); });
}

int Music_GetLength(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.length(nCh); });
}

int Music_GetSamplePos(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.sample_position(nCh); });
}

int Music_GetSampleLength(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.sample_length(nCh); });
}

int Music_Seek(int nCh, int nPos) {
    return with_music([&](CTarnMusic& m) { return m.seek(nCh, nPos); });
}

int Music_SetLoopCount(int nCh, int nCount) {
    return with_music([&](CTarnMusic& m) { return m.set_loop_count(nCh, nCount); });
}

int Music_GetLoopCount(int nCh) {
    return with_music([&](CTarnMusic& m) { return m.loop_count(nCh); });
}

int Music_SetLoopStartPos(int nCh, int dwPos) {
    return with_music([&](CTarnMusic& m) { return m.set_loop_start(nCh, dwPos); });
}

int Music_SetLoopEndPos(int nCh, int dwPos) {
    return with_music([&](CTarnMusic& m) { return m.set_loop_end(nCh, dwPos); });
}

// The three out-pointers are forwarded exactly as given; this export does not test them.
int Music_GetFormat(int nCh, int* pnSamplesPerSec, int* pnBitsPerSample, int* pnChannels) {
    return with_music([&](CTarnMusic& m) { return m.format(nCh, pnSamplesPerSec, pnBitsPerSample, pnChannels); });
}

// array and nStart go to sample_data unchanged.
int Music_GetSampleData(int nCh, IArray* array, int nStart) {
    return with_music([&](CTarnMusic& m) { return m.sample_data(nCh, array, nStart); });
}
