// The Direct3D view's use of the device: mode switches, state calls and draws, device loss and
// reset, and every failure message under injected device faults.
#include <map>
#include <sstream>

#include "interfaces/guids.h"
#include "platform/codepage.h"
#include "platform/faults.h"
#include "support/script_values.h"
#include "vesperkit/view/view_fixture.h"

namespace view_test {
namespace {

using test_support::sjis;

TEST_P(ViewTest, ModeSwitches) {
    EXPECT_EQ(vk().VIEW_GetMode(), 0);
    EXPECT_EQ(vk().VIEW_SetMode(1), 1);
    EXPECT_EQ(devices_->plugin_host()->plugins().size(), 1u);
    EXPECT_EQ(vk().VIEW_SetMode(1), 1);  // already on: not registered twice
    EXPECT_EQ(devices_->plugin_host()->plugins().size(), 1u);
    // Values other than 0 and 1 are refused before anything is torn down.
    EXPECT_EQ(vk().VIEW_SetMode(2), 0);
    EXPECT_EQ(vk().VIEW_SetMode(-1), 0);
    EXPECT_EQ(vk().VIEW_GetMode(), 1);
    EXPECT_EQ(devices_->plugin_host()->plugins().size(), 1u);
    EXPECT_EQ(vk().VIEW_SetMode(0), 1);
    EXPECT_TRUE(devices_->plugin_host()->plugins().empty());
    EXPECT_EQ(device().live_objects(dx::kPoolDefault), 0);
    EXPECT_EQ(device().live_objects(dx::kPoolManaged), 0);
    // A host that refuses the plug-in keeps the engine in software.
    devices_->plugin_host()->refuse_registration(true);
    EXPECT_EQ(vk().VIEW_SetMode(1), 0);
    EXPECT_EQ(vk().VIEW_GetMode(), 0);
    EXPECT_TRUE(boxes().empty());
}

// One frame's state calls: each state set to a value it already had is a wasted device call.
std::vector<std::string> repeated_state_calls(const std::vector<std::string>& calls) {
    std::map<std::string, std::string> last;
    std::vector<std::string> repeated;
    for (const std::string& line : calls) {
        if (line.rfind("Set", 0) != 0 || line.rfind("SetRenderTarget", 0) == 0 ||
            line.rfind("SetDepthStencilSurface", 0) == 0)
            continue;
        // The key is everything but the last number: the operation, the stage and the state.
        const size_t cut = line.find_last_of(' ');
        const std::string key = line.substr(0, cut), value = line.substr(cut + 1);
        auto found = last.find(key);
        if (found != last.end() && found->second == value) repeated.push_back(line);
        last[key] = value;
    }
    return repeated;
}

int count_of(const std::vector<std::string>& calls, const std::string& operation) {
    int n = 0;
    for (const std::string& line : calls) n += line.rfind(operation + " ", 0) == 0 || line == operation;
    return n;
}

TEST_P(ViewTest, NoRepeatedStateCallsAndNoDrawsForInvisibleSprites) {
    for (int i = 1; i <= 6; ++i) {
        picture(i, 10, 10, 40 + i, i % 2 == 0);
        place(i, i * 12, i * 5, 0);
    }
    ASSERT_EQ(vk().SP_SetShow(5, 0), 1);
    ASSERT_EQ(vk().SP_SetBlendRate(6, 0), 1);
    ASSERT_EQ(vk().SP_CreateCustom(7), 1);
    ASSERT_EQ(vk().SP_CreatePixelOnly(8, 4, 4), 1);
    ASSERT_EQ(vk().SP_SetBlendRate(8, 128), 1);
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    ASSERT_EQ(vk().Update(), 1);  // textures made
    device().set_call_log(true);
    device().clear_calls();
    ASSERT_EQ(vk().Update(), 1);
    const auto calls = device().calls();
    EXPECT_EQ(count_of(calls, "DrawPrimitive"), 5);  // 1-4 and 8
    EXPECT_EQ(count_of(calls, "CreateTexture"), 0);  // nothing changed since the last frame
    const auto repeated = repeated_state_calls(calls);
    EXPECT_TRUE(repeated.empty()) << repeated.size() << " repeated, first: " << repeated.front();
}

TEST_P(ViewTest, AnEmptySceneDrawsNothingAndSucceeds) {
    ASSERT_EQ(vk().SetWP_Color(1, 2, 3), 1);
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    device().set_call_log(true);
    ASSERT_EQ(vk().Update(), 1);
    EXPECT_EQ(count_of(device().calls(), "DrawPrimitive"), 0);
    EXPECT_EQ(count_of(device().calls(), "CreateVertexBuffer"), 0);
    EXPECT_EQ(window().at(0, 0), 0x010203u);
    EXPECT_TRUE(boxes().empty());
}

TEST_P(ViewTest, DeviceLossAtIdleGivesTheSameFrameAndNoDefaultPoolObjectOutlivesIt) {
    ASSERT_EQ(vk().SetWP_Color(50, 0, 0), 1);
    picture(1, 30, 20, 51, true);
    place(1, 10, 10, 0);
    picture(2, 25, 25, 52, false);
    place(2, 40, 30, 1);
    const Pixels before = frame(1);
    device().lose_device(1);
    ASSERT_EQ(vk().Update(), 1);  // the host tells the loss; Reset must wait for the release
    ASSERT_EQ(vk().Update(), 1);
    ASSERT_EQ(vk().Update(), 1);
    EXPECT_FALSE(device().is_lost());
    EXPECT_EQ(devices_->plugin_host()->failed_resets(), 0);
    EXPECT_EQ(window(), before);
    EXPECT_TRUE(boxes().empty());
}

TEST_P(ViewTest, DeviceLossMidTransitionGivesTheSameFrame) {
    picture(1, 96, 64, 61, false);
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    ASSERT_EQ(vk().Update(), 1);  // the old scene
    picture(2, 40, 40, 62, true);
    ASSERT_EQ(vk().TRANS_Begin(1), 1);
    ASSERT_EQ(vk().TRANS_Update(0.5f), 1);
    const Pixels before = window();
    device().lose_device();
    ASSERT_EQ(vk().TRANS_Update(0.5f), 1);
    ASSERT_EQ(vk().TRANS_Update(0.5f), 1);
    EXPECT_FALSE(device().is_lost());
    EXPECT_EQ(devices_->plugin_host()->failed_resets(), 0);
    EXPECT_EQ(window(), before);
    ASSERT_EQ(vk().TRANS_End(), 1);
    ASSERT_EQ(vk().VIEW_SetMode(0), 1);
    EXPECT_EQ(device().live_objects(dx::kPoolDefault), 0);
    EXPECT_TRUE(boxes().empty());
}

// A device call that fails, and the messages the engine shows for it, in order.
struct Fault {
    const char* operation;
    int nth;
    std::vector<std::string> boxes;  // UTF-8
};

TEST_P(ViewTest, EveryFailureMessageUnderInjectedFaults) {
    const std::string kBuild = "Direct3Dビューの構築に失敗しました", kFrame = "Direct3Dによる描画に失敗しました",
                      kCreate = "Direct3Dスプライトの作成に失敗しました",
                      kTexture = "Direct3Dスプライトのテクスチャ作成に失敗しました";
    const std::vector<Fault> faults = {
        {"CreateTexture", 1, {"Direct3Dテクスチャの生成に失敗しました\n(12 x 10)", kTexture, kCreate, kBuild, kFrame}},
        {"Surface.LockRect", 1, {"IDirect3DTexture9::LockRect()に失敗しました\n(12 x 10) <- (12 x 10)", kTexture, kCreate, kBuild, kFrame}},
        {"CreateVertexBuffer", 1, {"CreateVertexBufferに失敗しました", kBuild, kFrame}},
        {"VertexBuffer.Lock", 1, {"IDirect3DVertexBuffer9::Lock()に失敗しました", kBuild, kFrame}},
        {"VertexBuffer.Unlock", 1, {"IDirect3DVertexBuffer9::Unlock()に失敗しました", kBuild, kFrame}},
        {"DrawPrimitive", 1, {"Direct3Dビューの描画に失敗しました"}},
        {"SetTexture", 1, {"Direct3Dビューの描画に失敗しました"}},
    };
    picture(1, 12, 10, 71, false);
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    size_t seen = 0;
    for (const Fault& fault : faults) {
        // Each row starts from nothing made, so its fault meets the first creation.
        ASSERT_EQ(vk().VIEW_SetMode(0), 1);
        ASSERT_EQ(vk().VIEW_SetMode(1), 1);
        device().fail_call(fault.operation, fault.nth);
        vk().Update();
        device().heal_calls();
        std::vector<std::string> want;
        for (const auto& text : fault.boxes) want.push_back(sjis(text));
        const auto all = boxes();
        const std::vector<std::string> shown(all.begin() + long(seen), all.end());
        EXPECT_EQ(shown.size(), want.size()) << fault.operation;
        for (size_t i = 0; i < std::min(shown.size(), want.size()); ++i)
            EXPECT_EQ(platform::to_utf8(shown[i]), fault.boxes[i]) << fault.operation;
        seen = all.size();
        // The next frame works again.
        EXPECT_EQ(vk().Update(), 1) << fault.operation;
        EXPECT_EQ(boxes().size(), seen) << fault.operation;
    }
}

TEST_P(ViewTest, FailureMessagesOfRebuildsTheBackSceneAndTheSceneTargets) {
    const std::string kBuild = "Direct3Dビューの構築に失敗しました", kFrame = "Direct3Dによる描画に失敗しました";
    auto shown_since = [&](size_t seen) {
        std::vector<std::string> texts;
        const auto all = boxes();
        for (size_t i = seen; i < all.size(); ++i) texts.push_back(platform::to_utf8(all[i]));
        return texts;
    };
    picture(1, 12, 10, 81, false);
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    ASSERT_EQ(vk().Update(), 1);
    // A sprite whose image changed is rebuilt; its new texture cannot be made.
    picture(1, 13, 11, 82, false);
    device().fail_call("CreateTexture");
    EXPECT_EQ(vk().Update(), 0);
    device().heal_calls();
    EXPECT_EQ(shown_since(0), (std::vector<std::string>{"Direct3Dテクスチャの生成に失敗しました\n(13 x 11)",
                                                        "Direct3Dスプライトのテクスチャ作成に失敗しました",
                                                        "Direct3Dスプライトの再構築に失敗しました", kBuild, kFrame}));
    EXPECT_EQ(vk().Update(), 1);
    // The previous view cannot be kept.
    size_t seen = boxes().size();
    platform::fail("Vesperkit.new.CSprite");
    EXPECT_EQ(vk().Update(), 0);
    platform::heal_all();
    EXPECT_EQ(shown_since(seen), (std::vector<std::string>{"バックシーンの作成に失敗しました", kFrame}));
    // Multisampled scene targets: refused by the adapter, then failing to be made.
    devices_->setting().set_multisample_level(2);
    device().set_multisample_supported(false);
    seen = boxes().size();
    ASSERT_EQ(vk().TRANS_Begin(1), 1);
    EXPECT_EQ(shown_since(seen), (std::vector<std::string>{"マルチサンプルには対応していません"}));
    ASSERT_EQ(vk().TRANS_End(), 1);
    device().set_multisample_supported(true);
    devices_->setting().set_multisample_level(3);
    device().fail_call("CreateRenderTarget");
    seen = boxes().size();
    EXPECT_EQ(vk().TRANS_Begin(1), 0);
    device().heal_calls();
    EXPECT_EQ(shown_since(seen), (std::vector<std::string>{"レンダーターゲットの作成に失敗しました"}));
    EXPECT_EQ(engine_.errors().back(), sjis("トランジション1番の開始に失敗しました"));
}

TEST_P(ViewTest, ACharacterWhoseTextureCannotBeMadeFailsTheBuild) {
    platform::set_ansi_code_page(platform::kCodePageGbk);  // the code page of the fonts
    ASSERT_EQ(vk().SP_Create(1, 40, 30, 0, 0, 0, 255), 1);
    test_support::ScriptString text("A");
    test_support::ScriptPage look(std::vector<int>(13, kScriptInt));
    const int members[13] = {255, 255, 255, 20, 400, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 13; ++i) look.at(i) = members[i];
    ASSERT_EQ(vk().SP_TextDraw(1, &text, &look), 1);
    platform::set_ansi_code_page(platform::kCodePageShiftJis);
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    device().fail_call("CreateTexture", 2);  // the sprite's texture is made, the character's is not
    EXPECT_EQ(vk().Update(), 0);
    device().heal_calls();
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].rfind(sjis("Direct3Dテクスチャの生成に失敗しました\n("), 0), 0u);
    const std::vector<std::string> rest(shown.begin() + 1, shown.end());
    EXPECT_EQ(rest, (std::vector<std::string>{sjis("Direct3Dテキストスプライトの作成に失敗しました"),
                                              sjis("Direct3Dスプライトの作成に失敗しました"),
                                              sjis("Direct3Dビューの構築に失敗しました"),
                                              sjis("Direct3Dによる描画に失敗しました")}));
    EXPECT_EQ(vk().Update(), 1);
}

TEST_P(ViewTest, MultisampledSceneTargetsResolveIntoTheSameFrame) {
    picture(1, kWidth, kHeight, 91, false);
    const Pixels old_scene = frame(1);
    picture(2, 40, 30, 92, true);
    devices_->setting().set_multisample_level(2);
    device().set_multisample_supported(true);
    ASSERT_EQ(vk().TRANS_Begin(1), 1);
    ASSERT_EQ(vk().TRANS_Update(0.0f), 1);
    EXPECT_EQ(window(), old_scene);
    ASSERT_EQ(vk().TRANS_Update(1.0f), 1);
    const Pixels faded = window();
    ASSERT_EQ(vk().TRANS_End(), 1);
    EXPECT_EQ(faded, window());
    EXPECT_TRUE(boxes().empty());
}

// A draw plug-in of another library, counting what the view asks of it.
class CountingPlugin final : public IDXPlugin {
public:
    int AddRef() override { return ++refs; }
    int Release() override { return --refs; }
    bool Build() override { return ++builds, build_ok; }
    bool Draw() override { return ++draws, true; }
    bool DeviceLost() override { return true; }
    bool DeviceReset() override { return true; }
    bool Detach() override { return true; }
    bool IsReady() override { return true; }
    int refs = 1, builds = 0, draws = 0;
    bool build_ok = true;
};

TEST_P(ViewTest, SpritePluginsDrawInTheSpritesPlace) {
    picture(1, 10, 10, 95, false);
    picture(2, 10, 10, 96, false);
    ASSERT_EQ(vk().SP_CreateCustom(3), 1);
    auto* manager = static_cast<IDrawD3DPluginManager*>(vk().GetInterface(&IID_IDrawD3DPluginManager));
    ASSERT_NE(manager, nullptr);
    CountingPlugin plugin;
    EXPECT_FALSE(manager->Attach(9, &plugin));
    ASSERT_TRUE(manager->Attach(1, &plugin));
    ASSERT_TRUE(manager->Attach(1, &plugin));  // again: the reference it held is the one let go
    ASSERT_TRUE(manager->Attach(3, &plugin));  // custom: never drawn
    EXPECT_EQ(plugin.refs, 3);
    EXPECT_TRUE(manager->HasPlugin(1));
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    device().set_call_log(true);
    ASSERT_EQ(vk().Update(), 1);
    EXPECT_EQ(plugin.builds, 2);
    EXPECT_EQ(plugin.draws, 1);
    EXPECT_EQ(count_of(device().calls(), "DrawPrimitive"), 1);  // sprite 2 only
    // A plug-in that cannot build fails the frame.
    plugin.build_ok = false;
    EXPECT_EQ(vk().Update(), 0);
    const std::vector<std::string> want = {sjis("Direct3Dプラグインのビルドに失敗しました"),
                                           sjis("Direct3Dビューの構築に失敗しました"),
                                           sjis("Direct3Dによる描画に失敗しました")};
    EXPECT_EQ(boxes(), want);
    // Null detaches; detaching everywhere takes it off the other sprite, the previous view and the
    // view's mirrors, which let their references go.
    EXPECT_TRUE(manager->Attach(1, nullptr));
    EXPECT_FALSE(manager->HasPlugin(1));
    EXPECT_TRUE(manager->DetachEverywhere(&plugin));
    EXPECT_FALSE(manager->HasPlugin(3));
    EXPECT_EQ(plugin.refs, 1);
    manager->Release();
}

TEST_P(ViewTest, KeepPreviousViewAndItsSwitch) {
    EXPECT_EQ(vk().KeepPreviousView_GetMode(), 1);
    EXPECT_EQ(vk().KeepPreviousView_SetMode(1), 1);
    ASSERT_EQ(vk().SetWP_Color(0, 255, 0), 1);
    ASSERT_EQ(vk().SP_Create(1, 96, 64, 0, 0, 255, 255), 1);
    ASSERT_EQ(vk().Update(), 1);
    // Off empties the previous view: a software fade then starts from the wallpaper colour alone.
    EXPECT_EQ(vk().KeepPreviousView_SetMode(0), 1);
    EXPECT_EQ(vk().KeepPreviousView_GetMode(), 0);
    ASSERT_EQ(vk().TRANS_Begin(1), 1);
    ASSERT_EQ(vk().TRANS_Update(0.0f), 1);
    EXPECT_EQ(window().at(10, 10), 0x00FF00u);
    ASSERT_EQ(vk().TRANS_End(), 1);
}

}  // namespace
}  // namespace view_test
