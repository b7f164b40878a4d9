// Cinevane as the host loads it: exactly its exports, its plug-in object, and a movie played through
// the exports once the host's draw-plug-in manager has attached the plug-in to the sprite engine's
// services.
#include <gtest/gtest.h>

#include <algorithm>

#include "cinevane/exports.h"
#include "fixtures/movie_rig.h"
#include "host/event_log.h"
#include "host/script_values.h"
#include "interfaces/draw_plugin.h"
#include "interfaces/guids.h"
#include "support/exported_symbols.h"
#include "support/service_module.h"

namespace {

using namespace cinevane_test;
using test_support::Held;

const std::string kLibrary = std::string(VK_LIB_DIR) + "/libCinevane.so";

// EXPORT_NAMES turns the export list into a set of names; the library's symbol table must equal
// it, with nothing extra or missing, and the list must hold nine.
TEST(CinevaneLibrary, ExportsExactlyItsList) {
    const std::set<std::string> listed = EXPORT_NAMES(CINEVANE_EXPORTS);
    EXPECT_EQ(listed.size(), 9u);
    EXPECT_EQ(test_support::exported_symbols(kLibrary), listed);
}

class CinevaneThroughTheManager : public MovieRig {};

TEST_F(CinevaneThroughTheManager, PlaysAMovieIntoASprite) {
    platform::ModuleHandle library = platform::load_module(kLibrary);
    ASSERT_NE(library, nullptr);
// Each listed export becomes a local of the same name, typed through decltype from its
// declaration, so the calls below go through the loaded library's symbols; any missing symbol ends
// the test.
#define CINEVANE_TEST_FIND(result, name, params) \
    auto name = reinterpret_cast<decltype(&::name)>(platform::find_export(library, #name)); \
    ASSERT_NE(name, nullptr);
    CINEVANE_EXPORTS(CINEVANE_TEST_FIND)
#undef CINEVANE_TEST_FIND

    IInterface* plugin = CreateInterface(&IID_IDrawPlugin);
    ASSERT_NE(plugin, nullptr);
    // A second request returns the same plug-in object; any other interface id, or a null id, gets
    // null.
    EXPECT_EQ(CreateInterface(&IID_IDrawPlugin), plugin);
    EXPECT_EQ(CreateInterface(&IID_IDrawPluginManager), nullptr);
    EXPECT_EQ(CreateInterface(nullptr), nullptr);

    test_support::MovieRecipe recipe;
    recipe.width = 40;
    recipe.height = 20;
    recipe.frames = 2;
    host::ScriptString path(movie("through.mkv", recipe));

    {
        // The manager lives only in this block; leaving it releases the plug-in, which the checks
        // after the block depend on.
        Held<IDrawPluginManager> manager(test_support::create_service<IDrawPluginManager>("Overlayr", IID_IDrawPluginManager));
        ASSERT_TRUE(manager);
        auto* updater = static_cast<IDrawPluginUpdater*>(manager->GetInterface(IID_IDrawPluginUpdater));
        ASSERT_NE(updater, nullptr);
        // The sprite services go to the manager, not the plug-in, so the plug-in reaches them only
        // after Update attaches it.
        manager->RegisterInterface(IID_IChangeNumToISurface2, static_cast<IChangeNumToISurface2*>(&sprites_));
        manager->RegisterInterface(IID_IAddInvalidateRect, static_cast<IAddInvalidateRect*>(&sprites_));
        // Sprite 9 is the movie's 40 × 20 size, so the invalidated rectangle is the whole sprite.
        host::Surface& surface = sprites_.make(9, 40, 20);

        ASSERT_EQ(Load(&path), 1);
        ASSERT_EQ(Run(), 1);
        EXPECT_EQ(Draw(9), 0) << "not attached yet: no sprite services";
        host::clear_events();
        updater->Update();  // the manager finds the library's plug-in and hands it the services
        const std::vector<std::string> events = host::events();
        EXPECT_NE(std::find(events.begin(), events.end(), "Overlayr.attach Cinevane"), events.end());

        // Pictures arrive on the streaming thread, so this polls until the first one is drawn.
        ASSERT_TRUE(eventually([&] { return Draw(9) == 1 && GetCount() == 1; }));
        EXPECT_EQ(pixel(surface, 39, 19), pattern(0, 39, 19));
        EXPECT_EQ(sprites_.invalidated.back(), (Sprites::Rect{9, 0, 0, 40, 20}));
        EXPECT_EQ(IsEnd(), 0);
        // Only that these volume calls work while the movie plays is exercised; no result is
        // checked.
        SetInnerVolume(0);
        UpdateVolume();
    }
    // The manager let go of the plug-in, and with it the movie.
    EXPECT_EQ(IsEnd(), 1);
    EXPECT_EQ(GetCount(), 0);
    EXPECT_EQ(Draw(9), 0);
    Release();
    EXPECT_TRUE(message_texts().empty());
}

}  // namespace
