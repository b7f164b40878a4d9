/*
 * Test doubles for the sound, music, error, archive and table-loader interfaces, each answering
 * with fixed or test-set values. Every channel, sound and music-system call appends one line to a
 * single `Log` shared by all doubles, so the order across objects can be checked in one list. A
 * `ChannelSource` makes each numbered `RecordingChannel` lazily on first request and hands back
 * the same object afterwards; `RecordingSound` and `RecordingMusicSystem` log each `GetIMusic` and
 * then ask their own source. Failures are staged per channel through `refuse` (an operation
 * answers false) and `missing` (a facet query yields null), or per source through `refused`
 * channel numbers.
 */
#pragma once
// Recording doubles of the services the sound and music managers call. Every call lands in one shared
// log as "<operation> <channel> <arguments>", so a test reads the exact order across channels.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interfaces/error_message.h"
#include "interfaces/link_file.h"
#include "interfaces/music.h"
#include "interfaces/sound.h"
#include "interfaces/table_loader.h"

namespace sound_test {

using Log = std::vector<std::string>;

// Counts kept for the checks; the test owns the object.
template <class Interface>
class Counted : public Interface {
public:
    // The count starts at 1 for the test's own reference; AddRef and Release only move the number
    // and never delete, since the test owns the object.
    int AddRef() override { return ++count; }
    int Release() override { return --count; }
    int count = 1;
};

class RecordingReporter : public Counted<IErrorMessage> {
public:
    // Formats printf-style into a 4096-byte buffer; vsnprintf truncates longer text rather than
    // overrunning, and each call adds one entry to `texts`.
    void Open(const char* format, ...) override {
        char text[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        texts.emplace_back(text);
    }
    std::vector<std::string> texts;
};

// A channel object with every facet; a facet named in `missing` is withheld, and an operation named
// in `refuse` answers false.
class RecordingChannel final : public Counted<IMusic>,
                               public IMusicLoop,
                               public IMusicFade,
                               public IMusicPause,
                               public IMusicTime,
                               public IMusicMemory,
                               public IMusicWave,
                               public IMusicSampleTime,
                               public IMusicLoopPos,
                               public IMusicSeek {
public:
    RecordingChannel(int number, Log& log) : number_(number), log_(log) {}

    bool Prepare(int n) override { return note("Prepare", n); }
    bool Unprepare() override { return note("Unprepare"); }
    bool Play() override { return note("Play"); }
    bool Stop() override { return note("Stop"); }
    // True only when IsPlay is not refused and `playing` is set; the default answer is true.
    bool IsPlay() override { return note("IsPlay") && playing; }
    // Each pointer is cast to its own base before it becomes void*, so the caller gets the correct
    // subobject of this multiply-inherited object; an id listed in `missing`, or one not in the
    // table, yields nullptr.
    void* QueryFacet(const GUID& iid) override {
        const std::pair<GUID, void*> facets[] = {
            {IID_IMusicLoop, static_cast<IMusicLoop*>(this)},
            {IID_IMusicFade, static_cast<IMusicFade*>(this)},
            {IID_IMusicPause, static_cast<IMusicPause*>(this)},
            {IID_IMusicTime, static_cast<IMusicTime*>(this)},
            {IID_IMusicMemory, static_cast<IMusicMemory*>(this)},
            {IID_IMusicWave, static_cast<IMusicWave*>(this)},
            {IID_IMusicSampleTime, static_cast<IMusicSampleTime*>(this)},
            {IID_IMusicLoopPos, static_cast<IMusicLoopPos*>(this)},
            {IID_IMusicSeek, static_cast<IMusicSeek*>(this)},
        };
        for (const auto& [id, facet] : facets)
            if (id == iid) return std::find(missing.begin(), missing.end(), id) != missing.end() ? nullptr : facet;
        return nullptr;
    }
    bool SetCount(int c) override { return note("SetCount", c); }
    // Answers a fixed 3, or 0 once GetCount is refused; the call is logged either way.
    int GetCount() override { return note("GetCount") ? 3 : 0; }
    // `stop` is turned into an int because every value handed to `note` has to be int.
    bool Fade(int time, int volume, bool stop) override { return note("Fade", time, volume, stop ? 1 : 0); }
    bool StopFade() override { return note("StopFade"); }
    bool IsFade() override { return note("IsFade") && fading; }
    bool Pause() override { return note("Pause"); }
    bool Restart() override { return note("Restart"); }
    bool IsPause() override { return note("IsPause"); }
    int GetPos() override { return note("GetPos") ? 1234 : 0; }
    int GetLength() override { return note("GetLength") ? 5678 : 0; }
    // The bytes are copied before the refusal check, so a refused prepare still leaves them in
    // `memory` for inspection.
    bool PrepareFromMemory(const void* data, int size) override {
        memory.assign(static_cast<const char*>(data), static_cast<size_t>(size));
        return note("PrepareFromMemory", size);
    }
    // Ignores `refuse` and always succeeds: it writes n = min(count, sample_bytes) bytes valued 0,
    // 1, 2, ..., e.g. count 100 with the default 64 writes bytes 0..63 and sets *got to 64.
    bool GetSampleData(void* buffer, int offset, int count, int* got) override {
        note("GetSampleData", offset, count);
        const int n = count < sample_bytes ? count : sample_bytes;
        for (int i = 0; i < n; ++i) static_cast<unsigned char*>(buffer)[i] = static_cast<unsigned char>(i);
        *got = n;
        return true;
    }
    // The rate is always 22050; channels, bits and block align come from the public fields, so a
    // test can stage inconsistent formats.
    bool GetFormat(IWaveFormat* format) override {
        if (!note("GetFormat")) return false;
        format->SetChannels(format_channels);
        format->SetSamplesPerSec(22050);
        format->SetBitsPerSample(format_bits);
        format->SetBlockAlign(format_align);
        return true;
    }
    int GetSamplePos() override { return note("GetSamplePos") ? 11 : 0; }
    int GetSampleLength() override { return note("GetSampleLength") ? 22 : 0; }
    bool SetStartPos(int p) override { return note("SetStartPos", p); }
    bool SetEndPos(int p) override { return note("SetEndPos", p); }
    bool Seek(int p) override { return note("Seek", p); }

    std::vector<GUID> missing;
    std::set<std::string> refuse;
    bool playing = true;
    bool fading = false;
    std::string memory;
    int sample_bytes = 64;
    uint16_t format_channels = 2, format_bits = 16, format_align = 4;

private:
    // Builds "<operation> <channel> <values>", e.g. Fade with 1000, 0, 1 on channel 2 logs "Fade 2
    // 1000 0 1". The braced list must deduce a single type, so every value must be an int.
    template <class... Ints>
    bool note(const char* operation, Ints... values) {
        std::string line = operation;
        for (int v : {number_, values...}) {
            line += ' ';
            line += std::to_string(v);
        }
        log_.push_back(line);
        // The line is logged before the refusal check, so refused calls still appear in the log.
        return !refuse.count(operation);
    }
    int number_;
    Log& log_;
};

// Channels are made on first request, except the numbers in `refused`.
class ChannelSource {
public:
    explicit ChannelSource(Log& log) : log_(log) {}
    // A refused number returns nullptr and creates nothing; any other number is created once and
    // the same object is returned after that.
    IMusic* channel_for(int number) {
        if (refused.count(number)) return nullptr;
        auto& slot = channels_[number];
        if (!slot) slot = std::make_unique<RecordingChannel>(number, log_);
        return slot.get();
    }
    // Creates the channel if needed, so a test can set `refuse`, `missing` or fields before the
    // code under test asks for it.
    RecordingChannel& operator[](int number) { return *static_cast<RecordingChannel*>(channel_for(number)); }
    std::set<int> refused;

private:
    Log& log_;
    std::map<int, std::unique_ptr<RecordingChannel>> channels_;
};

class RecordingSound : public Counted<ISound2> {
public:
    explicit RecordingSound(Log& log) : channels(log), log_(log) {}
    bool Init(IHostcore*) override { return true; }
    // The request is logged before the lookup, so requests for refused channels are logged as
    // well.
    IMusic* GetIMusic(int channel) override {
        log_.push_back("GetIMusic " + std::to_string(channel));
        return channels.channel_for(channel);
    }
    int GetUnuseChannel() override { return 17; }
    ChannelSource channels;

private:
    Log& log_;
};

class RecordingMusicSystem : public Counted<IMusicSystem2> {
public:
    explicit RecordingMusicSystem(Log& log) : channels(log), log_(log) {}
    bool Init(IMusicHost*, ITimer*) override { return true; }
    IMusic* GetIMusic(int channel) override {
        log_.push_back("GetIMusic " + std::to_string(channel));
        return channels.channel_for(channel);
    }
    // Only data number 7 exists.
    bool IsExist(int number) override { return number == 7; }
    void SetVolumeValancer(IVolumeValancer*) override { log_.push_back("SetVolumeValancer"); }
    void OnVolumesChanged() override { log_.push_back("OnVolumesChanged"); }
    void OnMutesChanged() override { log_.push_back("OnMutesChanged"); }
    ChannelSource channels;

private:
    Log& log_;
};

class FakeArchive final : public Counted<IVLTFile> {
public:
    explicit FakeArchive(std::string name) : name_(std::move(name)) {}
    IMemory* Load(int) override { return nullptr; }
    bool IsExist(int) override { return false; }
    // Only sound number 4 exists in the archive.
    bool IsExistSound(int number) override { return number == 4; }
    int GetNumof() override { return 0; }
    void* GetPointer() override { return nullptr; }
    const char* GetDataFileName() override { return "unused.dat"; }
    // An empty name answers nullptr rather than an empty string.
    const char* GetLinkFileName() override { return name_.empty() ? nullptr : name_.c_str(); }

private:
    std::string name_;
};

// A table loader answering from rows given by the test; it records the path it was asked to load.
class FakeLoader : public Counted<IXXILoader2> {
public:
    // Every requested path is kept, even when `loads` makes the load fail.
    bool Load(const char* path) override {
        loaded.emplace_back(path);
        return loads;
    }
    int GetVersion() override { return version; }
    int GetNumofRow() override { return static_cast<int>(rows.size()); }
    int GetNumofDWORD() override { return columns; }
    // at() throws std::out_of_range for a row or column outside `rows`, instead of reading past
    // it.
    int Get(int row, int column) override { return rows.at(row).at(column); }

    bool loads = true;
    int version = 1;
    int columns = 4;
    std::vector<std::vector<int>> rows;
    std::vector<std::string> loaded;
};

}  // namespace sound_test
