// Exports of CGs and the wallpaper.
#include <cstdio>

#include "platform/cp932_literal.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using namespace platform::literals;

using vesperkit::frame::with_started_root;

// Sprite and CG numbers start at 1: a zero or negative value opens the error message with both
// numbers and answers 0 without calling the engine.
int SP_SetCG(int nSP, int nCG) {
    return with_started_root(0, [&](CTARN& root) {
        if (nSP < 1 || nCG < 1) {
            root.error_message()->Open("nSP_SetCG\nnSP=%d\nnCG=%d\n", nSP, nCG);
            return 0;
        }
        return root.engine()->SetCG(nSP, nCG) ? 1 : 0;
    });
}

int SP_SetCGFromFile(int nSP, IString* path) {
    return with_started_root(0, [&](CTARN& root) {
        // The && stops at a null path, so the engine is never called with one; nSP is not
        // range-checked here.
        return path && root.engine()->SetCGFromFile(nSP, path->Get()) ? 1 : 0;
    });
}

// Saving needs the root's image encoder; every check runs before the engine is called.
int SP_SaveCG(int nSP, IString* path) {
    return with_started_root(0, [&](CTARN& root) {
        IImageEncoder* encoder = root.image_encoder();
        if (!encoder || nSP < 1 || !path) return 0;
        return root.engine()->SaveCG(nSP, path->Get(), encoder) ? 1 : 0;
    });
}

int CG_IsExist(int nCG) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->is_cg_exist(nCG) ? 1 : 0;
    });
}

// The engine fills a local array of seven ints first, so a failed lookup or bad page leaves the
// script's structure unwritten.
int CG_GetMetrics(int nCG, IPage* page) {
    return with_started_root(0, [&](CTARN& root) {
        int metrics[7] = {};
        if (!root.engine()->get_cg_metrics(nCG, metrics) || !page) return 0;
        // The structure's shape is checked before any member is written.
        CErrorMessage* errors = root.error_message();
        // Example: a page with 6 members is reported and answers 0, while members past the seventh
        // are ignored.
        if (page->GetNumof() < 7) {
            errors->report("CG_GetMetrics内部エラー\n構造体メンバー個数不足"_cp932);
            return 0;
        }
        // The first member that is not an int stops the walk; its index goes into the report, e.g.
        // 3 for a float fourth member.
        for (int i = 0; i < 7; ++i) {
            if (page->GetType(i) == kScriptInt) continue;
            char text[512];
            std::snprintf(text, sizeof text, "CG_GetMetrics内部エラー\n構造体メンバー型異常\n%d番のメンバ"_cp932, i);
            errors->report(text);
            return 0;
        }
        for (int i = 0; i < 7; ++i) page->SetInt(i, &metrics[i]);
        return 1;
    });
}

int SetWP(int nCG) {
    return with_started_root(0, [&](CTARN& root) {
        // Only negative numbers are refused, so CG 0 reaches the engine here.
        if (nCG < 0) {
            root.error_message()->Open("CTARN::SetWP\n壁紙番号エラー\nCG=%d\n"_cp932, nCG);
            return 0;
        }
        return root.engine()->SetWallpaperCG(nCG) ? 1 : 0;
    });
}

int SetWP_Color(int r, int g, int b) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->SetWallpaperColor(r, g, b) ? 1 : 0;
    });
}

int WP_SetSP(int nSP) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->SetWallpaperSprite(nSP) ? 1 : 0;
    });
}

int WP_GetSP(int nSP) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->GetWallpaperSprite(nSP) ? 1 : 0;
    });
}
