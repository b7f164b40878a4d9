// The sprite table on its own: ordering, numbering, ownership and the snapshot the kept previous
// view is drawn from.
#include <gtest/gtest.h>

#include "interfaces/graph.h"
#include "interfaces/surface_factory.h"
#include "platform/faults.h"
#include "support/image_files.h"
#include "support/service_module.h"
#include "vesperkit/sprites/sprite_manager.h"

namespace {

using test_support::Held;

// An object that counts its references, to see who holds it.
class Counted : public IInterface {
public:
    // Starts with one reference for the test. The count only moves and the object is never
    // deleted, so a stack object can show who still holds it.
    int AddRef() override { return ++count; }
    int Release() override { return --count; }
    int count = 1;
};

class SpriteTable : public testing::Test {
protected:
    // Both services are created by name. SetUp stops the test if either is missing, then sizes the
    // manager to 64 × 48.
    void SetUp() override {
        ASSERT_TRUE(factory_ && graph_);
        manager_.init(factory_.get(), graph_.get(), 64, 48);
    }
    // Lifts every failure injected with platform::fail so that none carries into the next test.
    void TearDown() override { platform::heal_all(); }
    CSpriteTable& scene() { return manager_.scene(); }
    // A sprite with a 4 × 4 image of one colour.
    CSprite* with_image(int number, uint32_t argb) {
        // Returns the existing record for number, or a new one.
        CSprite* sprite = scene().find_or_create(number);
        ISurface* s = factory_->CreateWithAlpha(4, 4, 32);
        test_support::write_pixels(s, test_support::solid(4, 4, argb));
        // The sprite takes over the creation reference from CreateWithAlpha.
        sprite->set_surface(s);
        return sprite;
    }

    Held<ISurfaceFactory> factory_{test_support::create_service<ISurfaceFactory>("Facetry", IID_ISurfaceFactory)};
    Held<IGraph3> graph_{test_support::create_service<IGraph3>("Lattix", IID_IGraph3)};
    CSpriteManager manager_;
};

// Negative numbers and INT_MAX show that records are ordered by signed value, not by insertion.
TEST_F(SpriteTable, RecordsIterateInAscendingNumber) {
    for (int n : {40, -7, 3, 2147483647, 0}) ASSERT_NE(scene().find_or_create(n), nullptr);
    std::vector<int> order;
    for (const auto& [number, record] : scene().records()) {
        order.push_back(number);
        EXPECT_EQ(record->number(), number);
    }
    EXPECT_EQ(order, (std::vector<int>{-7, 0, 3, 40, 2147483647}));
    EXPECT_EQ(scene().find_or_create(3), scene().find(3)) << "found, not made twice";
    EXPECT_EQ(scene().count(), 5);
}

TEST_F(SpriteTable, ANewRecordHasTheInitialValues) {
    const CSprite* s = scene().find_or_create(9);
    EXPECT_EQ(s->surface(), nullptr);
    EXPECT_TRUE(s->show());
    EXPECT_EQ(s->blend_rate(), 255);
    EXPECT_EQ(s->brightness(), 255);
    EXPECT_EQ(s->x(), 0);
    EXPECT_EQ(s->z(), 0);
    EXPECT_EQ(s->draw_method(), 0);
    EXPECT_FALSE(s->custom());
    EXPECT_FALSE(s->has_pixel());
    EXPECT_EQ(s->width(), 0);
}

TEST_F(SpriteTable, AFailedAllocationMakesNoRecord) {
    // Makes the named allocation fail. find_or_create then returns null and adds nothing.
    platform::fail("Vesperkit.new.CSprite");
    EXPECT_EQ(scene().find_or_create(1), nullptr);
    EXPECT_EQ(scene().count(), 0);
}

TEST_F(SpriteTable, FirstUnusedAndMaxZ) {
    // An empty table reports 0.
    EXPECT_EQ(scene().max_z(), 0);
    scene().find_or_create(2147483647)->set_z(-3);
    scene().find_or_create(-2147483647 - 1)->set_z(-9);
    EXPECT_EQ(scene().max_z(), -3) << "all below zero: the largest of them";
    // INT_MAX is taken, so the search wraps to INT_MIN. That is also taken, so the search stops at
    // -2147483647.
    EXPECT_EQ(scene().first_unused_from(2147483647), -2147483647) << "wraps past the largest int";
    EXPECT_EQ(scene().first_unused_from(5), 5);
}

TEST_F(SpriteTable, SettingASurfaceTakesOverTheReferenceAndCachesItsShape) {
    CSprite* sprite = scene().find_or_create(1);
    ISurface* first = factory_->CreateWithAlpha(7, 5, 32);
    // With the test's extra reference the surface holds two, so the count left after the sprite
    // lets go can be observed.
    first->AddRef();  // the test's own
    sprite->set_surface(first);
    EXPECT_EQ(sprite->width(), 7);
    EXPECT_EQ(sprite->height(), 5);
    EXPECT_TRUE(sprite->has_alpha_map());
    EXPECT_TRUE(sprite->has_pixel());
    // Clearing releases the surface and resets the cached width, height and flags.
    sprite->set_surface(nullptr);
    EXPECT_EQ(sprite->width(), 0);
    EXPECT_FALSE(sprite->has_alpha_map());
    EXPECT_EQ(first->Release(), 0) << "the sprite released the one it was given";
}

TEST_F(SpriteTable, ARecordReleasesWhatItOwnsWhenErased) {
    CSprite* sprite = scene().find_or_create(1);
    Counted glyph, plugin;
    // The test adds its own reference to each owned object so that the counts can be read after
    // the erase.
    ISurface* image = factory_->Create(2, 2, 32);
    image->AddRef();
    sprite->set_surface(image);
    glyph.AddRef();
    sprite->glyphs().push_back(&glyph);
    plugin.AddRef();
    sprite->set_draw_plugin(&plugin);
    EXPECT_TRUE(scene().erase(1));
    // The record is gone, so a second erase reports false.
    EXPECT_FALSE(scene().erase(1));
    // Back to the test's own reference: erase dropped the one the record held.
    EXPECT_EQ(glyph.count, 1);
    EXPECT_EQ(plugin.count, 1);
    EXPECT_EQ(image->Release(), 0);
}

TEST_F(SpriteTable, ClearKeepsTheWallpaper) {
    scene().find_or_create(1);
    ISurface* wallpaper = factory_->Create(64, 48, 32);
    scene().set_wallpaper(wallpaper);
    scene().set_wallpaper_color(1, 2, 3);
    // CSpriteTable::clear drops only the records; the wallpaper and its colour survive, unlike
    // with CSpriteManager::clear.
    scene().clear();
    EXPECT_EQ(scene().count(), 0);
    EXPECT_EQ(scene().wallpaper(), wallpaper);
    EXPECT_EQ(scene().wallpaper_color().g, 2);
}

TEST_F(SpriteTable, SurfaceForWritingCopiesOnlyASharedImage) {
    CSprite* sprite = with_image(1, 0xFF112233);
    ISurface* own = sprite->surface();
    // With a single reference, the sprite may write its own image in place.
    EXPECT_EQ(sprite->surface_for_writing(), own) << "nobody else holds it";
    own->AddRef();  // now shared
    // The image is now shared, so the sprite makes a copy of the same size and kind, switches to
    // it and releases the shared image.
    ISurface* copy = sprite->surface_for_writing();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, own);
    EXPECT_TRUE(copy->HasAlphaMap()) << "the same kind";
    EXPECT_EQ(test_support::read_pixels(copy), test_support::read_pixels(own));
    EXPECT_EQ(test_support::read_alpha_map(copy), test_support::read_alpha_map(own));
    EXPECT_EQ(own->Release(), 0) << "the sprite let go of the shared image";

    own = sprite->surface();
    own->AddRef();
    // Forces the Create call for the copy to fail.
    platform::fail("ISurfaceFactory.Create");
    EXPECT_EQ(sprite->surface_for_writing(), nullptr) << "no copy, no surface to write";
    EXPECT_EQ(sprite->surface(), own) << "and the shared image stays";
    own->Release();
}

// The snapshot copies every record but shares surfaces and glyphs, adding one reference per copied
// record.
TEST_F(SpriteTable, ASnapshotKeepsTheSceneAsItWas) {
    CSprite* one = with_image(1, 0xFF0000FF);
    one->set_position(10, 20);
    one->set_z(3);
    scene().find_or_create(2)->set_custom(true);
    Counted glyph;
    glyph.AddRef();
    one->glyphs().push_back(&glyph);
    ISurface* wallpaper = factory_->Create(64, 48, 32);
    scene().set_wallpaper(wallpaper);
    scene().set_wallpaper_color(4, 5, 6);
    ASSERT_TRUE(manager_.take_snapshot());

    CSpriteTable& kept = manager_.snapshot();
    ASSERT_EQ(kept.count(), 2);
    const CSprite* copy = kept.find(1);
    EXPECT_NE(copy, one);
    EXPECT_EQ(copy->surface(), one->surface()) << "images are shared, not copied";
    EXPECT_EQ(copy->x(), 10);
    EXPECT_EQ(copy->z(), 3);
    EXPECT_TRUE(kept.find(2)->custom());
    EXPECT_EQ(kept.wallpaper(), wallpaper);
    EXPECT_EQ(kept.wallpaper_color().b, 6);
    // The three references are the test's, the scene record's and the snapshot record's.
    EXPECT_EQ(glyph.count, 3) << "one reference per record";

    // Changes to the scene leave the snapshot alone: properties, pixels (copied on write) and
    // deletions.
    one->set_position(0, 0);
    ISurface* original = copy->surface();
    // The scene's image is shared with the snapshot, so writing goes to a fresh copy and the kept
    // image keeps its pixels.
    test_support::write_pixels(one->surface_for_writing(), test_support::solid(4, 4, 0xFFFFFFFF));
    EXPECT_EQ(copy->surface(), original);
    EXPECT_EQ(test_support::read_pixels(original), test_support::solid(4, 4, 0xFF0000FF));
    scene().erase(1);
    EXPECT_EQ(copy->x(), 10);
    // Erasing the scene record released its glyph reference, while the snapshot's copy still holds
    // one.
    EXPECT_EQ(glyph.count, 2);
    manager_.clear();  // the glyph lives on this stack
    EXPECT_EQ(glyph.count, 1);
}

TEST_F(SpriteTable, ASnapshotThatCannotBeCompletedKeepsThePreviousOne) {
    with_image(1, 0xFF0000FF);
    ASSERT_TRUE(manager_.take_snapshot());
    with_image(2, 0xFF00FF00);
    platform::fail("Vesperkit.new.CSprite");
    // Copying a record fails, so take_snapshot returns false and the previous one-record snapshot
    // is kept as it was.
    EXPECT_FALSE(manager_.take_snapshot());
    EXPECT_EQ(manager_.snapshot().count(), 1);
    EXPECT_NE(manager_.snapshot().find(1), nullptr);
}

TEST_F(SpriteTable, ClearingTheManagerEmptiesBothTables) {
    with_image(1, 0xFF0000FF);
    scene().set_wallpaper(factory_->Create(64, 48, 32));
    manager_.take_snapshot();
    // Unlike CSpriteTable::clear, clearing the manager also drops the wallpaper of both tables.
    manager_.clear();
    EXPECT_EQ(scene().count(), 0);
    EXPECT_EQ(manager_.snapshot().count(), 0);
    EXPECT_EQ(scene().wallpaper(), nullptr);
    EXPECT_EQ(manager_.snapshot().wallpaper(), nullptr);
}

}  // namespace
