// The multi-sprite view against a screen that counts its calls: the first update shows the model,
// later ones call the engine only for what changed; placeholders, text, message frames and the
// values the sprite setters refuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "counting_screen.h"
#include "vesperkit/adv/multi_sprite_move.h"
#include "vesperkit/adv/multi_sprite_view.h"

namespace {

using test_support::CountingScreen;
using vesperkit::adv::CMultiSpriteModelManager;
using vesperkit::adv::CMultiSpriteViewManager;
using vesperkit::adv::MultiSpriteModel;
using vesperkit::adv::MultiSpriteRecord;
using vesperkit::adv::Refusal;

class MultiSpriteView : public testing::Test {
public:  // the rows of a table reach the fixture through these
    MultiSpriteRecord& face() { return *model_.record(0, 1); }    // CG 1234 at (0, 300), Z 601
    MultiSpriteRecord& label() { return *model_.record(5, 1); }   // "AB" at (100, 50)
    void SetUp() override {
        face().cg = 1234;
        label().text = "AB";
        label().x = 100, label().y = 50;
        ASSERT_TRUE(update());
        screen_.calls = 0;
    }
    bool update() { return view_.update(model_.model(), screen_); }
    void start_over() {
        screen_ = CountingScreen{};
        model_ = CMultiSpriteModelManager{};
        view_ = CMultiSpriteViewManager{};
        SetUp();
    }
    CountingScreen::Sprite& sprite(int n) { return screen_.sprites.at(n); }

protected:

    CMultiSpriteModelManager model_;
    CMultiSpriteViewManager view_;
    CountingScreen screen_;
};

TEST_F(MultiSpriteView, FirstUpdateShowsTheModel) {
    ASSERT_EQ(screen_.sprites.size(), 3u);
    EXPECT_EQ(sprite(1000).cg, 1234);
    EXPECT_EQ(sprite(1000).x, 0);
    EXPECT_EQ(sprite(1000).y, 300);
    EXPECT_EQ(sprite(1000).z, 601);
    EXPECT_EQ(sprite(2000).character, "A");
    EXPECT_EQ(sprite(2001).character, "B");
    EXPECT_EQ(sprite(2000).x, 100);
    EXPECT_EQ(sprite(2001).x, 108);  // half of the 16-pixel cell
    EXPECT_EQ(sprite(2001).y, 50);
    EXPECT_TRUE(screen_.refusals.empty());
}

TEST_F(MultiSpriteView, AnUnchangedModelCostsNoEngineCall) {
    EXPECT_FALSE(update());
    EXPECT_EQ(screen_.calls, 0);
    face().move_time = 50;  // no moves: nothing to show differently
    EXPECT_FALSE(update());
    EXPECT_EQ(screen_.calls, 0);
}

TEST_F(MultiSpriteView, OnlyDifferencesReachTheEngine) {
    struct Row {
        const char* name;
        std::function<void(MultiSpriteView&)> edit;
        int calls;  // engine calls the next update makes
        std::function<bool(MultiSpriteView&)> shown;
    };
    const Row rows[] = {
        {"position", [](auto& t) { t.face().x = 5; }, 1, [](auto& t) { return t.sprite(1000).x == 5; }},
        {"alpha", [](auto& t) { t.face().alpha = 9; }, 1, [](auto& t) { return t.sprite(1000).alpha == 9; }},
        {"Z", [](auto& t) { t.face().z = 7; }, 1, [](auto& t) { return t.sprite(1000).z == 7; }},
        {"hidden", [](auto& t) { t.face().visible = false; }, 1, [](auto& t) { return !t.sprite(1000).show; }},
        {"origin mode", [](auto& t) { t.face().origin_mode = 3; }, 1,
         [](auto& t) { return t.sprite(1000).x == -134; }},  // the CG is 134 wide here
        {"text alpha", [](auto& t) { t.label().alpha = 1; }, 2,
         [](auto& t) { return t.sprite(2000).alpha == 1 && t.sprite(2001).alpha == 1; }},
        {"default position", [](auto& t) { t.face().default_x = 77; }, 0, [](auto&) { return true; }},
        {"transition info", [](auto& t) { t.face().transition_a = 3; }, 0, [](auto&) { return true; }},
        // A new CG: the image, then the position and the values already applied.
        {"CG", [](auto& t) { t.face().cg = 1201; }, 5, [](auto& t) { return t.sprite(1000).cg == 1201; }},
    };
    for (const Row& row : rows) {
        start_over();
        row.edit(*this);
        EXPECT_EQ(update(), row.calls > 0) << row.name;
        EXPECT_EQ(screen_.calls, row.calls) << row.name;
        EXPECT_TRUE(row.shown(*this)) << row.name;
    }
}

TEST_F(MultiSpriteView, MovesShowTheirCurrentPlacement) {
    vesperkit::adv::add_move(face(), {0, 0, 100, 0, 255, 55, 2.0f, 10, 0});
    face().move_time = 5;
    EXPECT_TRUE(update());
    EXPECT_EQ(sprite(1000).x, 75);
    EXPECT_EQ(sprite(1000).alpha, 155);
    face().move_time = 20;
    EXPECT_TRUE(update());
    EXPECT_EQ(sprite(1000).x, 100);
    EXPECT_EQ(sprite(1000).alpha, 55);
}

TEST_F(MultiSpriteView, NewTextReplacesItsCharacters) {
    label().text = "\x82\xa0" "C";
    label().look.size = 24;
    label().origin_mode = 5;
    EXPECT_TRUE(update());
    EXPECT_EQ(screen_.sprites.count(2002), 0u);
    EXPECT_EQ(sprite(2000).character, "\x82\xa0");
    EXPECT_EQ(sprite(2000).look.size, 24);
    EXPECT_EQ(sprite(2001).character, "C");
    // Width 24 + 12 = 36, centred: from 100 - 18; height 24, from 50 - 12.
    EXPECT_EQ(sprite(2000).x, 82);
    EXPECT_EQ(sprite(2001).x, 106);
    EXPECT_EQ(sprite(2001).y, 38);
    EXPECT_EQ(sprite(2001).z, 0);
}

TEST_F(MultiSpriteView, AMissingCGShowsAPlaceholder) {
    screen_.missing_cgs = {1234, 55};
    struct Row {
        int type;
        int cg;
        int width, height;
        const char* suffix;
    };
    const Row rows[] = {{0, 1234, 180, 300, "(CG01234)"}, {1, 55, 400, 600, "(CG00055)"},
                        {3, 55, 800, 600, "(CG00055)"},   {6, 55, 128, 128, "(CG00055)"}};
    for (const Row& row : rows) {
        MultiSpriteRecord& r = *model_.record(row.type, 9);
        r.cg = row.cg;
        r.z = 3;
        ASSERT_TRUE(update());
        const int n = view_.views()[model_.model().types[row.type][row.type == 0 ? 1 : 0].handle]->placeholder;
        ASSERT_GE(n, 1000) << row.type;
        const CountingScreen::Sprite& s = sprite(n);
        EXPECT_EQ(s.placeholder, std::string(vesperkit::adv::placeholder_label(row.type)) + row.suffix);
        EXPECT_EQ(s.width, row.width);
        EXPECT_EQ(s.height, row.height);
        EXPECT_EQ(s.z, 3);
        r.cg = 0;  // no CG: the placeholder goes
        ASSERT_TRUE(update());
        EXPECT_EQ(screen_.sprites.count(n), 0u);
    }
}

TEST_F(MultiSpriteView, MessageFrames) {
    MultiSpriteRecord& sp = *model_.record(1, 1);
    sp.cg = 10;
    sp.parent_message_frame = 3;
    screen_.shown_frames[103] = true;
    update();
    const int sp_sprite = 1001;
    ASSERT_EQ(sprite(sp_sprite).cg, 10);
    EXPECT_TRUE(sprite(sp_sprite).show);

    // The face is linked to the message frame from creation; the SP picture is not.
    model_.for_each([](MultiSpriteRecord& r) { r.show_message_frame = false; });
    EXPECT_TRUE(update());
    EXPECT_FALSE(sprite(1000).show);
    EXPECT_TRUE(sprite(sp_sprite).show);
    model_.for_each([](MultiSpriteRecord& r) { r.show_message_frame = true; });
    EXPECT_TRUE(update());
    EXPECT_TRUE(sprite(1000).show);

    screen_.shown_frames[103] = false;  // the parent frame hides: so does the picture
    EXPECT_TRUE(update());
    EXPECT_FALSE(sprite(sp_sprite).show);
    sp.parent_message_frame = 0x7FFFFFF0;  // past the sprite numbers: no frame to show it
    screen_.shown_frames[103] = true;
    EXPECT_FALSE(update());
    EXPECT_FALSE(sprite(sp_sprite).show);
}

TEST_F(MultiSpriteView, ValuesTheSettersRefuseAreNotPassedOn) {
    face().z = -1;
    face().alpha = 256;
    label().alpha = -1;
    screen_.refusals.clear();
    EXPECT_TRUE(update());
    EXPECT_EQ(screen_.calls, 0);
    EXPECT_EQ(sprite(1000).z, 601);
    ASSERT_EQ(screen_.refusals.size(), 4u);  // the face's alpha and Z, the alpha of each character
    EXPECT_EQ(screen_.refusals[0].what, Refusal::kSetBlendRate);
    EXPECT_EQ(screen_.refusals[0].sprite, 1000);
    EXPECT_EQ(screen_.refusals[0].a, 256);
    EXPECT_EQ(screen_.refusals[1].what, Refusal::kSetZ);
    EXPECT_EQ(screen_.refusals[1].a, -1);
    EXPECT_EQ(screen_.refusals[2].what, Refusal::kSetBlendRate);
    EXPECT_EQ(screen_.refusals[2].sprite, 2000);
    EXPECT_EQ(screen_.refusals[3].sprite, 2001);
    // Refused once: the view does not repeat itself every frame.
    EXPECT_FALSE(update());
}

TEST_F(MultiSpriteView, OutOfTableTypesAndModesDrawPlainly) {
    MultiSpriteModel m = model_.model();
    MultiSpriteRecord odd = vesperkit::adv::make_record(1000);
    odd.cg = 77;
    odd.origin_mode = 42;
    odd.x = 10, odd.y = 20;
    m.slots.push_back(odd);
    model_.replace(std::move(m));
    screen_.missing_cgs = {77};
    EXPECT_TRUE(update());
    const CountingScreen::Sprite& s = sprite(view_.views().back()->placeholder);
    EXPECT_EQ(s.placeholder, std::string(vesperkit::adv::placeholder_label(6)) + "(CG00077)");
    EXPECT_EQ(s.width, 128);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 20);
}

TEST_F(MultiSpriteView, ReplacedModelsAndRebuild) {
    // A decoded model whose slot 0 holds text where a face was, and no slot 1.
    MultiSpriteModel m;
    MultiSpriteRecord t = vesperkit::adv::make_record(5);
    t.text = "Z";
    m.types[5] = {{1, 0}};
    m.slots = {t};
    model_.replace(std::move(m));
    EXPECT_TRUE(update());
    ASSERT_EQ(screen_.sprites.size(), 1u);  // the face's picture and the old characters are gone
    EXPECT_EQ(screen_.sprites.begin()->second.character, "Z");

    view_.rebuild(screen_);
    EXPECT_TRUE(screen_.sprites.empty());
    EXPECT_TRUE(update());
    EXPECT_EQ(screen_.sprites.size(), 1u);
}

}  // namespace
