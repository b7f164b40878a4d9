// The facade as another plug-in sees it: only the interface header, the object from GetInterface.
// A caller reaches an operation by its place in the table, so the places are pinned, and operations
// across the whole table are called and their effects checked through the exports, which reach the
// engine on their own path.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "interfaces/guids.h"
#include "interfaces/memory.h"
#include "interfaces/tarn_engine.h"
#include "support/engine_host.h"
#include "support/table_slot.h"

namespace {

using test_support::EngineHost;
using test_support::slot_of;

// The facade's table, slot 0 first.
#define VK_FACADE_TABLE(X) \
        X(AddRef) X(Release) X(InitOld) X(DrawFrame) X(ComposeOnto) X(DrawFrameAgain) X(SetWallpaperCG) \
        X(SetWallpaperColor) X(SetWallpaperSprite) X(GetWallpaperSprite) X(IsUsing) X(GetUnuseNum) X(GetMaxZ) \
        X(SetCG) X(SetCGFromFile) X(SaveCG) X(Create) X(CreatePixelOnly) X(CreateCustom) X(Delete) \
        X(GetSurfaceForWriting) X(Reserved5) X(DrawChar) X(TextClear) X(TextCopy) X(TextScroll) X(TextHome) \
        X(TextNewLine) X(TextBackSpace) X(SetTextHome) X(GetTextHomeX) X(GetTextHomeY) X(SetTextPos) \
        X(GetTextPosX) X(GetTextPosY) X(SetTextLineSpace) X(SetTextCharSpace) X(GetTextLineSpace) \
        X(GetTextCharSpace) X(GetPosX) X(GetPosY) X(GetZ) X(GetWidth) X(GetHeight) X(GetBlendRate) X(GetShow) \
        X(GetDrawMethod) X(SetPos) X(SetX) X(SetY) X(SetZ) X(SetBlendRate) X(SetShow) X(SetDrawMethod) X(Enum) \
        X(GetTextSurfaceCount) X(GetTextSurface) X(GetAMapValue) X(GetPixelValue) X(SetBrightness) \
        X(GetBrightness) X(CreateCopy) X(TransBegin) X(TransUpdate) X(TransEnd) X(SetViewMode) X(GetViewMode) \
        X(GetStoredSurface) X(GetDrawD3DPluginManager) X(GetUsePower2Texture) X(SetUsePower2Texture) \
        X(Reserved0) X(Reserved1) X(DeleteAll)

struct Slot {
    const char* name;
    std::ptrdiff_t got;
};

TEST(FacadeTable, EveryOperationStandsInItsPlace) {
#define VK_FACADE_SLOT(name) {#name, slot_of(&ITarnEngine::name)},
    const Slot slots[] = {VK_FACADE_TABLE(VK_FACADE_SLOT)};
#undef VK_FACADE_SLOT
    ASSERT_EQ(std::size(slots), 74u);
    for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i].got, std::ptrdiff_t(i)) << slots[i].name;
}

TEST(FacadeTable, ByteBlockOperationsStandInTheirPlaces) {
    const Slot slots[] = {{"AddRef", slot_of(&IMemory::AddRef)},     {"Release", slot_of(&IMemory::Release)},
                          {"Allocate", slot_of(&IMemory::Allocate)}, {"Resize", slot_of(&IMemory::Resize)},
                          {"Free", slot_of(&IMemory::Free)},         {"GetSize", slot_of(&IMemory::GetSize)},
                          {"GetBuffer", slot_of(&IMemory::GetBuffer)}};
    for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i].got, std::ptrdiff_t(i)) << slots[i].name;
}

#undef VK_FACADE_TABLE

class FacadeFromOutside : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine_.init());
        facade_ = static_cast<ITarnEngine*>(engine_.vk.GetInterface(&IID_ITarnEngineDX3));
        ASSERT_NE(facade_, nullptr);
    }
    void TearDown() override {
        if (facade_) facade_->Release();
    }
    EngineHost engine_;
    ITarnEngine* facade_ = nullptr;
};

TEST_F(FacadeFromOutside, SpriteOperationsAcrossTheTableChangeWhatTheExportsSee) {
    auto& vk = engine_.vk;
    ASSERT_TRUE(facade_->Create(5, 10, 8, 1, 2, 3, 128));
    EXPECT_EQ(vk.SP_GetWidth(5), 10);
    EXPECT_EQ(facade_->GetHeight(5), 8);
    ASSERT_TRUE(facade_->SetPos(5, 30, 40));
    ASSERT_TRUE(facade_->SetZ(5, 7));
    ASSERT_TRUE(facade_->SetBlendRate(5, 99));
    ASSERT_TRUE(facade_->SetShow(5, false));
    ASSERT_TRUE(facade_->SetDrawMethod(5, 2));
    ASSERT_TRUE(facade_->SetBrightness(5, 77));
    EXPECT_EQ(vk.SP_GetPosX(5), 30);
    EXPECT_EQ(vk.SP_GetPosY(5), 40);
    EXPECT_EQ(vk.SP_GetZ(5), 7);
    EXPECT_EQ(vk.SP_GetBlendRate(5), 99);
    EXPECT_EQ(vk.SP_GetShow(5), 0);
    EXPECT_EQ(vk.SP_GetDrawMethod(5), 2);
    EXPECT_EQ(vk.SP_GetBrightness(5), 77);
    EXPECT_EQ(facade_->GetMaxZ(), 7);

    EXPECT_TRUE(facade_->IsUsing(5));
    EXPECT_EQ(facade_->GetUnuseNum(5), 6);
    EXPECT_EQ(facade_->GetStoredSurface(5)->GetWidth(), 10);
    int r = -1, g = -1, b = -1;
    ASSERT_TRUE(facade_->GetPixelValue(5, 9, 7, &r, &g, &b));
    EXPECT_EQ(r * 65536 + g * 256 + b, 0x010203);
    EXPECT_EQ(facade_->GetAMapValue(5, 0, 0), vk.SP_GetAMapValue(5, 0, 0));
    EXPECT_EQ(facade_->GetPixelValue(5, 10, 0, &r, &g, &b), false) << "past the right edge";

    ASSERT_TRUE(facade_->CreateCopy(6, 5));
    EXPECT_EQ(vk.SP_GetWidth(6), 10);
    EXPECT_EQ(facade_->Enum(nullptr), 2);
    EXPECT_EQ(vk.SP_Count(), 2);
    EXPECT_TRUE(facade_->Delete(6));
    EXPECT_EQ(vk.SP_IsUsing(6), 0);

    // The last slot of the table empties the table.
    EXPECT_TRUE(facade_->DeleteAll());
    EXPECT_EQ(vk.SP_Count(), 0);
    EXPECT_TRUE(engine_.errors().empty());
}

TEST_F(FacadeFromOutside, TextSlotsTypeIntoTheSpriteTheExportsSee) {
    ASSERT_TRUE(facade_->SetTextHome(3, 5, 6));
    ASSERT_TRUE(facade_->TextHome(3, 16));
    EXPECT_EQ(engine_.vk.SP_GetTextPosX(3), 5);
    ASSERT_TRUE(facade_->SetTextCharSpace(3, 2));
    EXPECT_EQ(facade_->GetTextCharSpace(3), 2);
    ASSERT_TRUE(facade_->SetTextLineSpace(3, 4));
    EXPECT_EQ(engine_.vk.SP_GetTextLineSpace(3), 4);
    // One character in the current style; the pen moves by its width and the char space.
    facade_->DrawChar(3, 0, 'A', 1, 1, 1, 1, 0, 0, 0);
    ASSERT_EQ(facade_->GetTextSurfaceCount(3), 1);
    ASSERT_NE(facade_->GetTextSurface(3, 0), nullptr);
    EXPECT_EQ(facade_->GetTextSurface(3, 1), nullptr);
    EXPECT_GT(facade_->GetTextPosX(3), 5 + 2);
    EXPECT_EQ(facade_->GetTextPosY(3), 6);
    ASSERT_TRUE(facade_->TextCopy(4, 3));
    EXPECT_EQ(facade_->GetTextSurfaceCount(4), 1);
    ASSERT_TRUE(facade_->TextScroll(4, 3, 3));
    ASSERT_TRUE(facade_->TextBackSpace(3));
    EXPECT_EQ(facade_->GetTextPosX(3), 5);
    // The character raised the line to the style's size; home starts a line of 16 again.
    ASSERT_TRUE(facade_->TextHome(3, 16));
    ASSERT_TRUE(facade_->TextNewLine(3, 16));
    EXPECT_EQ(engine_.vk.SP_GetTextPosY(3), 6 + 16 + 4);
    ASSERT_TRUE(facade_->SetTextPos(3, 1, 2));
    EXPECT_EQ(facade_->GetTextHomeX(3), 5);
    EXPECT_EQ(facade_->GetTextHomeY(3), 6);
    EXPECT_EQ(facade_->GetTextLineSpace(3), 4);
    ASSERT_TRUE(facade_->TextClear(4));
    EXPECT_EQ(engine_.vk.SP_GetTextPosX(3), 1);
    EXPECT_EQ(facade_->GetTextSurfaceCount(4), 0);
}

// The initialisation of an older interface version is refused with the plain message box, and the
// facade goes on working.
TEST_F(FacadeFromOutside, TheOlderInitialisationShowsItIsNotSupported) {
    EXPECT_FALSE(facade_->InitOld(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(engine_.message_boxes().size(), 1u);
    EXPECT_EQ(engine_.message_boxes()[0].title, "Vesperkit.dll");
    EXPECT_EQ(engine_.message_boxes()[0].text, test_support::sjis("CTarnEngine::Init()はこのバージョンでは未対応です。"));
    EXPECT_TRUE(engine_.errors().empty()) << "the plain box, not the VM's error display";
    EXPECT_TRUE(facade_->CreatePixelOnly(1, 2, 2));
}

// Operations of parts not built yet keep their places and answer their failure values; the ones
// around them still work.
TEST_F(FacadeFromOutside, OperationsNotBuiltYetAnswerTheirFailureValues) {
    ASSERT_TRUE(facade_->CreatePixelOnly(3, 4, 4));
    // The transition slots are built: idle they refuse, begun they draw.
    EXPECT_FALSE(facade_->TransUpdate(0.5f));
    EXPECT_FALSE(facade_->TransEnd());
    EXPECT_TRUE(facade_->TransBegin(1));
    EXPECT_TRUE(facade_->TransUpdate(0.5f));
    EXPECT_TRUE(facade_->TransEnd());
    // This host lends no device: the Direct3D view cannot start and the mode stays.
    EXPECT_FALSE(facade_->SetViewMode(1));
    EXPECT_EQ(facade_->GetViewMode(), 0);
    EXPECT_TRUE(facade_->SetViewMode(0));
    // The per-sprite plug-in manager is there all the same, by either way of asking.
    IDrawD3DPluginManager* plugins = facade_->GetDrawD3DPluginManager();
    ASSERT_NE(plugins, nullptr);
    EXPECT_EQ(engine_.vk.GetInterface(&IID_IDrawD3DPluginManager), plugins);
    EXPECT_FALSE(plugins->Attach(99, nullptr)) << "no sprite 99";
    EXPECT_FALSE(plugins->HasPlugin(3));
    plugins->Release();
    plugins->Release();
    EXPECT_EQ(facade_->Reserved0(), 0);
    facade_->SetUsePower2Texture(true);
    EXPECT_TRUE(facade_->GetUsePower2Texture());
    EXPECT_EQ(facade_->GetWidth(3), 4) << "the sprite made before is untouched";
}

}  // namespace
