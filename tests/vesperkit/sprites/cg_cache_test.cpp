// The CG cache and the loader on their own, with counted doubles for the link file and decoder.
#include <gtest/gtest.h>

#include <deque>

#include "host/memory_block.h"
#include "host/surface.h"
#include "platform/codepage.h"
#include "platform/message_box.h"
#include "vesperkit/base/allocate.h"
#include "vesperkit/sprites/cg_cache.h"
#include "vesperkit/sprites/cg_loader.h"

namespace {

// A surface the test owns, whose count it can read.
ISurface* surface(int width, int height, bool alpha) { return host::Surface::create(width, height, 32, alpha); }

// Reads a reference count without changing it. AddRef returns the count after its increment, so a
// surface held only by the test gives 2 here and 1 as the result. The Release undoes the probe.
int count_of(ISurface* s) {
    const int count = s->AddRef();
    s->Release();
    return count - 1;
}

// Routes every message box to this object for its lifetime, records each request in seen, and
// answers from the front of answers.
struct Boxes {
    Boxes() {
        // The sink captures this, so it must not outlive the object, and the destructor removes
        // it.
        platform::set_message_box_sink([this](const platform::MessageBoxRequest& box) {
            seen.push_back(box);
            // When no scripted answer is left, the box is answered with Cancel, which the tests
            // that script nothing rely on.
            if (answers.empty()) return platform::MessageBoxAnswer::kCancel;
            auto answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~Boxes() { platform::set_message_box_sink(nullptr); }
    std::vector<platform::MessageBoxRequest> seen;
    std::deque<platform::MessageBoxAnswer> answers;
};

// Holds at most one cache per test. TearDown releases it unless the test already did so and set
// cache_ to null.
class Cache : public testing::Test {
protected:
    // Each call overwrites cache_, so a test that makes a second cache releases and nulls the
    // first one beforehand, as the capacity loop below does.
    CCGCache* make(uint32_t capacity) {
        cache_ = vesperkit::allocate<CCGCache>("CCGCache", nullptr, nullptr, capacity);
        return cache_;
    }
    void TearDown() override {
        if (cache_) cache_->Release();
    }
    CCGCache* cache_ = nullptr;
};

// Cost is (pitch + alpha pitch) × height. Ten pixels at 32 bits give a 40-byte line, so the plain
// surface costs 40 × 3 = 120; the alpha map adds a 12-byte line, so the other costs 52 × 3 = 156.
TEST_F(Cache, CostIsPixelAndAlphaLinesTimesHeight) {
    ISurface* plain = surface(10, 3, false);
    ISurface* alpha = surface(10, 3, true);
    EXPECT_EQ(CCGCache::cost_of(plain), 40u * 3);
    EXPECT_EQ(CCGCache::cost_of(alpha), (40u + 12) * 3);
    plain->Release();
    alpha->Release();
}

// A 25 × 4 surface costs 100 × 4 = 400 bytes, so two fit in 1000. A third brings the total to
// 1200, and the oldest entry is dropped, bringing it back to 800.
TEST_F(Cache, TheOldestEntriesGoWhileTheTotalExceedsTheCapacity) {
    make(1000);
    ISurface* s[4];
    for (int i = 0; i < 4; ++i) s[i] = surface(25, 4, false);  // 400 bytes each
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(cache_->add(s[i], i));
    // numbers lists the entries from oldest to newest.
    EXPECT_EQ(cache_->numbers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(cache_->total_bytes(), 800u);
    ASSERT_TRUE(cache_->add(s[2], 2));
    EXPECT_EQ(cache_->numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(cache_->total_bytes(), 800u);
    EXPECT_EQ(count_of(s[0]), 1) << "the evicted surface lost the cache's reference";
    // The surface still cached counts both the test's reference and the cache's.
    EXPECT_EQ(count_of(s[1]), 2);

    // A hit makes the entry the newest, so the other one goes next.
    ISurface* hit = cache_->find(1);
    // find hands out an extra reference, which the finder must release.
    EXPECT_EQ(hit, s[1]);
    EXPECT_EQ(count_of(s[1]), 3) << "a reference for the finder";
    hit->Release();
    EXPECT_EQ(cache_->numbers(), (std::vector<int>{2, 1}));
    // With 2 now the oldest, adding 3 reaches 1200 again and evicts 2, not 1.
    ASSERT_TRUE(cache_->add(s[3], 3));
    EXPECT_EQ(cache_->numbers(), (std::vector<int>{1, 3}));
    EXPECT_EQ(cache_->find(2), nullptr);
    // This drops only the test's creation reference on each surface. Entries 1 and 3 are still
    // held by the cache and are released in TearDown.
    for (ISurface* x : s) x->Release();
}

// Both capacities are below the cost of either surface, so each add evicts everything older but
// keeps the entry just added.
TEST_F(Cache, TheNewestEntryStaysEvenAloneBeyondTheCapacity) {
    for (uint32_t capacity : {0u, 100u}) {
        make(capacity);
        ISurface* big = surface(100, 100, true);
        ISurface* bigger = surface(200, 100, false);
        ASSERT_TRUE(cache_->add(big, 1));
        EXPECT_EQ(cache_->numbers(), std::vector<int>{1});
        ASSERT_TRUE(cache_->add(bigger, 2));
        EXPECT_EQ(cache_->numbers(), std::vector<int>{2});
        // total_bytes counts the lone oversized entry in full.
        EXPECT_EQ(cache_->total_bytes(), CCGCache::cost_of(bigger));
        big->Release();
        bigger->Release();
        // Released and nulled here so that the next make does not overwrite a live cache and
        // TearDown does not release it twice.
        cache_->Release();
        cache_ = nullptr;
    }
}

// A surface that only reports its size: gigabytes of cost without the memory.
class ReportedSurface : public ISurface {
public:
    // Starts with one reference for its creator and never frees itself, so it can live on the
    // stack. Width is derived as pitch / 4 to match 32 bits per pixel.
    ReportedSurface(int pitch, int height) : pitch_(pitch), height_(height) {}
    int AddRef() override { return ++count_; }
    int Release() override { return --count_; }
    uint8_t* GetPixelAddress(int, int) override { return nullptr; }
    uint8_t* GetAlphaAddress(int, int) override { return nullptr; }
    int GetWidth() override { return pitch_ / 4; }
    int GetHeight() override { return height_; }
    int GetBitsPerPixel() override { return 32; }
    int GetPitch() override { return pitch_; }
    int GetAlphaPitch() override { return 0; }
    bool HasPixel() override { return true; }
    bool HasAlphaMap() override { return false; }
    int count() const { return count_; }

private:
    int pitch_, height_, count_ = 1;
};

TEST_F(Cache, TotalsBeyondFourGigabytesDoNotWrap) {
    // Two entries of 3 GiB: a 32-bit total would wrap to 2 GiB, under the capacity, and keep both.
    make(0xFFFFFF00u);
    ReportedSurface a(1 << 30, 3), b(1 << 30, 3);
    EXPECT_TRUE(cache_->add(&a, 1));
    EXPECT_TRUE(cache_->add(&b, 2));
    // 3 GiB + 3 GiB = 6 GiB exceeds the capacity, so entry 1 is evicted and only the newest
    // remains.
    EXPECT_EQ(cache_->numbers(), std::vector<int>{2});
    EXPECT_EQ(cache_->total_bytes(), uint64_t(3) << 30);
    // The evicted surface is back to the stack's own reference.
    EXPECT_EQ(a.count(), 1);
    // The surfaces live on this stack: the cache lets go of them here, not in TearDown, where it
    // would release a surface that no longer exists.
    cache_->Release();
    cache_ = nullptr;
    EXPECT_EQ(b.count(), 1);
}

TEST_F(Cache, ASecondRegistrationIsReportedAndKeepsTheFirst) {
    // Declared before the cache so that the duplicate report lands in this sink. With no answers
    // scripted, the box is answered with Cancel.
    Boxes boxes;
    make(1 << 20);
    ISurface* first = surface(2, 2, false);
    ISurface* second = surface(2, 2, false);
    ASSERT_TRUE(cache_->add(first, 5));
    // Reusing a number is refused with false and reported, whatever surface is passed.
    EXPECT_FALSE(cache_->add(second, 5));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Vesperkit.dll");
    // The expected text is the UTF-8 literal converted to code page 932, the form the cache passes
    // to the message box.
    EXPECT_EQ(boxes.seen[0].text,
              platform::convert("ＣＧキャッシュへのサーフェス登録で、すでにＣＧが登録されていました",
                                platform::kCodePageUtf8, 932));
    EXPECT_EQ(count_of(second), 1) << "the second surface was not kept";
    ISurface* found = cache_->find(5);
    EXPECT_EQ(found, first);
    // Releases the reference that find added; the cache keeps its own until TearDown.
    found->Release();
    first->Release();
    second->Release();
}

TEST_F(Cache, LettingGoOfTheCacheReleasesEveryEntry) {
    make(1 << 20);
    ISurface* s = surface(2, 2, false);
    // The cache takes its own reference, hence the count of 2 below.
    cache_->add(s, 1);
    EXPECT_EQ(count_of(s), 2);
    cache_->Release();
    cache_ = nullptr;
    EXPECT_EQ(count_of(s), 1);
    s->Release();
}

// A link file whose answers the test scripts: each Load takes the next entry (null: nothing).
class ScriptedLinkFile : public IVLTFile {
public:
    // These doubles belong to the fixture. AddRef and Release return fixed values and never
    // delete, so the loader may hold and drop them freely.
    int AddRef() override { return 2; }
    int Release() override { return 1; }
    // Each call counts in loads and consumes one scripted answer. True yields a three-byte block;
    // false or an empty script yields null.
    IMemory* Load(int) override {
        ++loads;
        if (answers.empty()) return nullptr;
        const bool present = answers.front();
        answers.pop_front();
        return present ? new host::MemoryBlock({1, 2, 3}) : nullptr;
    }
    // Always reports the entry as present, so a miss can only come from Load.
    bool IsExist(int) override { return true; }
    bool IsExistSound(int) override { return true; }
    int GetNumof() override { return 1; }
    void* GetPointer() override { return nullptr; }
    const char* GetDataFileName() override { return ""; }
    const char* GetLinkFileName() override { return ""; }
    std::deque<bool> answers;
    int loads = 0;
};

// A decoder that succeeds from a given call on.
class ScriptedDecoder : public IUngild {
public:
    int AddRef() override { return 2; }
    int Release() override { return 1; }
    // Counts every call. Calls numbered from succeed_from on return a fresh 3 × 3 surface and
    // earlier ones return null; the default of 1 << 30 keeps every call in these tests failing.
    ISurface* Decode(const void*, int) override {
        ++decodes;
        return decodes >= succeed_from ? surface(3, 3, false) : nullptr;
    }
    int decodes = 0;
    int succeed_from = 1 << 30;
};

class Loader : public testing::Test {
protected:
    void SetUp() override {
        cache_ = vesperkit::allocate<CCGCache>("CCGCache", nullptr, nullptr, 1 << 20);
        // The loader is wired to the scripted link file, the decoder and the 1 MiB cache, with the
        // two null arguments left unset.
        loader_.init(&link_, &decoder_, nullptr, cache_, nullptr);
    }
    void TearDown() override { cache_->Release(); }
    ScriptedLinkFile link_;
    ScriptedDecoder decoder_;
    CCGCache* cache_ = nullptr;
    vesperkit::sprites::CgLoader loader_;
    Boxes boxes_;
};

// The first Load misses and the second finds data, so one retry of the link file is enough. The
// decoder succeeds at its first call.
TEST_F(Loader, AnEntryThatFailsOnceIsAskedForAgain) {
    link_.answers = {false, true};
    decoder_.succeed_from = 1;
    ISurface* s = loader_.load(4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(link_.loads, 2);
    EXPECT_EQ(cache_->numbers(), std::vector<int>{4});
    s->Release();
    // The second load of the same number is answered by the cache, so the link file is not read
    // again and loads stays 2.
    ISurface* again = loader_.load(4);
    EXPECT_EQ(again, s) << "from the cache";
    EXPECT_EQ(link_.loads, 2);
    again->Release();
}

// Two misses in a row give null without decoding or asking, and the third scripted answer is never
// consumed.
TEST_F(Loader, AnEntryMissingTwiceIsNullWithoutABox) {
    link_.answers = {false, false, true};
    EXPECT_EQ(loader_.load(4), nullptr);
    EXPECT_EQ(link_.loads, 2);
    EXPECT_EQ(decoder_.decodes, 0);
    EXPECT_TRUE(boxes_.seen.empty());
}

// Decodes 1 and 2 fail and the box appears. The scripted Retry resets the failure count, so decode
// 3 fails without a box and decode 4 succeeds.
TEST_F(Loader, TwoFailedDecodesAskTheUserAndRetryStartsAfresh) {
    link_.answers = {true, true, true, true, true};
    decoder_.succeed_from = 4;
    boxes_.answers = {platform::MessageBoxAnswer::kRetry};
    ISurface* s = loader_.load(8);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(boxes_.seen.size(), 1u) << "asked after the second failure";
    EXPECT_EQ(decoder_.decodes, 4) << "two decodes, the box, then two more counted afresh";
    EXPECT_EQ(boxes_.seen[0].buttons, platform::MessageBoxButtons::kRetryCancel);
    EXPECT_EQ(boxes_.seen[0].text, platform::convert("8番のCGのロードに失敗しました。", platform::kCodePageUtf8, 932));
    s->Release();
}

// The decoder never succeeds and the box gets no scripted answer. The first load of 8 therefore
// ends in Cancel after two decodes, and 8 is marked dismissed.
TEST_F(Loader, CancelIsRememberedPerCg) {
    link_.answers = std::deque<bool>(20, true);
    EXPECT_EQ(loader_.load(8), nullptr);
    EXPECT_TRUE(loader_.dismissed(8));
    // The second load decodes twice more, four decodes in all, but shows no box for 8.
    EXPECT_EQ(loader_.load(8), nullptr);
    EXPECT_EQ(boxes_.seen.size(), 1u);
    EXPECT_EQ(decoder_.decodes, 4) << "a dismissed CG is still tried, only not asked about";
    EXPECT_EQ(loader_.load(9), nullptr);
    EXPECT_EQ(boxes_.seen.size(), 2u) << "another CG asks on its own";
}

// A loader without a cache returns null before it reads the link file.
TEST_F(Loader, WithoutACacheNothingLoads) {
    vesperkit::sprites::CgLoader bare;
    bare.init(&link_, &decoder_, nullptr, nullptr, nullptr);
    link_.answers = {true};
    EXPECT_EQ(bare.load(1), nullptr);
    EXPECT_EQ(link_.loads, 0);
}

}  // namespace
