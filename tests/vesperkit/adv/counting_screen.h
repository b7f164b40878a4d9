/*
 * Stands in for the engine's sprite layer under the multi-sprite view: each sprite lives as a
 * Sprite entry in a map keyed by its number. Every override that changes a sprite bumps calls, so
 * a test can compare the count before and after an update to see whether it reached the engine.
 * Tests steer it through missing_cgs, which makes set_cg fail, and through shown_frames, which
 * alone answers get_show; refused values are kept in refusals.
 */
#pragma once
// A screen for the multi-sprite view that keeps its sprites in a table and counts every call, so a
// test sees which engine calls an update made.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "vesperkit/adv/multi_sprite_screen.h"

namespace test_support {

class CountingScreen : public vesperkit::adv::MultiSpriteScreen {
public:
    struct Sprite {
        int cg = 0;
        std::string placeholder;  // the label when a placeholder
        std::string character;
        vesperkit::text::CharSpriteProperty look;
        int width = 0, height = 0;
        int x = 0, y = 0, z = 0, alpha = 255;
        bool show = true;
    };

    int screen_width() override { return 800; }
    int screen_height() override { return 600; }
    // Returns the lowest number from first upward with no entry: with 5 and 6 held, free_number(5)
    // gives 7.
    int free_number(int first) override {
        int n = first;
        while (sprites.count(n)) ++n;
        return n;
    }
    bool set_cg(int sprite, int cg) override {
        ++calls;
        // The call is counted even when the CG is listed as missing; that path returns false
        // before any entry is made.
        if (!missing_cgs.empty() && std::find(missing_cgs.begin(), missing_cgs.end(), cg) != missing_cgs.end())
            return false;
        Sprite& s = sprites[sprite];
        // Sizes follow from the CG so tests can tell pictures apart: CG 1200 gives 100 × 50, CG 99
        // gives 199 × 50.
        s.cg = cg, s.width = 100 + cg % 100, s.height = 50;
        return true;
    }
    bool make_placeholder(int sprite, int width, int height, const std::string& label) override {
        ++calls;
        Sprite& s = sprites[sprite];
        s.placeholder = label, s.width = width, s.height = height;
        return true;
    }
    bool set_character(int sprite, const vesperkit::text::CharSpriteProperty& look,
                       const std::string& character) override {
        ++calls;
        Sprite& s = sprites[sprite];
        s.character = character, s.look = look;
        return true;
    }
    // count comes first so asking about an unknown sprite gives 0 without adding an entry; the
    // setters below add one through operator[].
    int width(int sprite) override { return sprites.count(sprite) ? sprites[sprite].width : 0; }
    int height(int sprite) override { return sprites.count(sprite) ? sprites[sprite].height : 0; }
    void set_pos(int sprite, int x, int y) override { ++calls, sprites[sprite].x = x, sprites[sprite].y = y; }
    void set_z(int sprite, int z) override { ++calls, sprites[sprite].z = z; }
    void set_blend_rate(int sprite, int rate) override { ++calls, sprites[sprite].alpha = rate; }
    void set_show(int sprite, bool show) override { ++calls, sprites[sprite].show = show; }
    // Only what a test put in shown_frames counts here; set_show never feeds it.
    bool get_show(int sprite) override { return shown_frames.count(sprite) && shown_frames[sprite]; }
    void delete_sprite(int sprite) override { ++calls, sprites.erase(sprite); }
    // Not counted in calls; each refusal is kept in arrival order.
    void refuse(vesperkit::adv::Refusal what, int sprite, int a, int b) override {
        refusals.push_back({what, sprite, a, b});
    }

    struct Refused {
        vesperkit::adv::Refusal what;
        int sprite, a, b;
    };
    std::map<int, Sprite> sprites;
    std::vector<int> missing_cgs;
    std::map<int, bool> shown_frames;  // engine sprites a record may follow
    std::vector<Refused> refusals;
    int calls = 0;  // every call that changes a sprite
};

}  // namespace test_support
