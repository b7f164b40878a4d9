// Exports of the sprite table: creation, deletion, properties and queries. Each guard runs first;
// a refused call reports its message, changes nothing and answers 0.
#include <memory>

#include "platform/cp932_literal.h"
#include "vesperkit/base/allocate.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"
#include "vesperkit/util/int_array.h"

using namespace platform::literals;

using vesperkit::frame::with_started_root;

// The macro relies on a variable named root being in scope, passes its arguments to Open in printf
// style, and returns 0 from the enclosing lambda so the engine is never called; the do/while(0)
// makes it a single statement, safe as the body of an unbraced if.
#define VK_REFUSE(...)                                 \
    do {                                               \
        root.error_message()->Open(__VA_ARGS__);          \
        return 0;                                      \
    } while (0)

int SP_Create(int nSP, int nWidth, int nHeight, int r, int g, int b, int blend) {
    return with_started_root(0, [&](CTARN& root) {
        // Only the size is checked here; nSP, the colour and blend reach Create unchecked.
        if (nWidth < 1 || nHeight < 1)
            VK_REFUSE("SP_Create\nサイズ指定エラー\nnSP     = %d\nnWidth  = %d\nnHeight = %d\nrgb=(%d,%d,%d)\n"_cp932
                      "blend = %d\n"_cp932,
                      nSP, nWidth, nHeight, r, g, b, blend);
        return root.engine()->Create(nSP, nWidth, nHeight, r, g, b, blend) ? 1 : 0;
    });
}

int SP_CreatePixelOnly(int nSP, int nWidth, int nHeight) {
    return with_started_root(0, [&](CTARN& root) {
        if (nWidth < 1 || nHeight < 1)
            VK_REFUSE("SP_CreatePixelOnly\nサイズ指定エラー\nnSP     = %d\nnWidth  = %d\nnHeight = %d\n"_cp932, nSP, nWidth,
                      nHeight);
        return root.engine()->CreatePixelOnly(nSP, nWidth, nHeight) ? 1 : 0;
    });
}

// There is no guard, so nSP reaches CreateCustom as given.
int SP_CreateCustom(int nSP) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->CreateCustom(nSP) ? 1 : 0;
    });
}

// Both numbers are passed through without any guard.
int SP_CreateCopy(int nDestSP, int nSrcSP) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->CreateCopy(nDestSP, nSrcSP) ? 1 : 0;
    });
}

int SP_Delete(int nSP) {
    return with_started_root(0, [&](CTARN& root) {
        // Numbers below 1, such as 0 or -1, are refused before Delete runs.
        if (nSP < 1) VK_REFUSE("SP_Delete\nnSP=%d\n", nSP);
        return root.engine()->Delete(nSP) ? 1 : 0;
    });
}

void SP_DeleteAll() {
    with_started_root([&](CTARN& root) {
        root.engine()->DeleteAll();
    });
}

int SP_IsUsing(int nSP) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->IsUsing(nSP) ? 1 : 0;
    });
}

// nMin and the engine's answer pass through unchanged.
int SP_GetUnuseNum(int nMin) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->GetUnuseNum(nMin);
    });
}

int SP_GetMaxZ() {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->GetMaxZ();
    });
}

// Passing a null array means only Enum's return value is used as the count.
int SP_Count() {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->Enum(nullptr);
    });
}

int SP_Enum(IArray* array) {
    return with_started_root(0, [&](CTARN& root) {
        // A null from allocate answers 0 before Enum is called.
        CIntArray* numbers = vesperkit::allocate<CIntArray>("CIntArray");
        if (!numbers) return 0;
        // Released on every way out, a thrown one included.
        const std::unique_ptr<CIntArray, void (*)(CIntArray*)> hold(numbers, [](CIntArray* a) { a->Release(); });
        const int count = root.engine()->Enum(numbers);
        // The array's shape is checked before anything is written; a wrong one is reported and the
        // count still answered, so the script learns how many elements it needs.
        if (!array) return count;
        // Unlike VK_REFUSE, this reports the message through report and answers the count rather
        // than 0.
        auto refuse = [&](const char* text) {
            root.error_message()->report(text);
            return count;
        };
        // The checks run in order (rank, then element type, then length), and only the first
        // failure is reported; for example, a count of 5 with a three-element int array gets the
        // length message, answers 5 and writes nothing.
        if (array->GetRank() != 1) return refuse("SP_Enumに渡す配列は１次元で確保されていなければならない"_cp932);
        if (array->GetType() != kScriptInt) return refuse("SP_Enumの引数はintの配列でなければならない"_cp932);
        if (array->GetNumof() < count)
            return refuse("SP_Enumに渡す配列が必要個数分確保されていない\n必要な個数を取得するには、SP_Count()を呼び出す\n"_cp932);
        // The length check above guarantees the array holds at least count elements.
        for (int i = 0; i < count; ++i) array->SetInt(i, *numbers->At(i));
        return count;
    });
}

int SP_SetPos(int nSP, int x, int y) {
    return with_started_root(0, [&](CTARN& root) {
        if (nSP < 1) VK_REFUSE("SP_SetPos\nnSP=%d\nx=%d\ny=%d\n", nSP, x, y);
        return root.engine()->SetPos(nSP, x, y) ? 1 : 0;
    });
}

int SP_SetX(int nSP, int nX) {
    return with_started_root(0, [&](CTARN& root) {
        if (nSP < 1) VK_REFUSE("SP_SetX\nnSP=%d\nnX=%d\n", nSP, nX);
        return root.engine()->SetX(nSP, nX) ? 1 : 0;
    });
}

int SP_SetY(int nSP, int nY) {
    return with_started_root(0, [&](CTARN& root) {
        if (nSP < 1) VK_REFUSE("SP_SetY\nnSP=%d\nnY=%d\n", nSP, nY);
        return root.engine()->SetY(nSP, nY) ? 1 : 0;
    });
}

int SP_SetZ(int nSP, int nZ) {
    return with_started_root(0, [&](CTARN& root) {
        // nZ of 0 is accepted; only negative values are refused.
        if (nSP < 1 || nZ < 0) VK_REFUSE("SP_SetZ\nnSP=%d\nnZ=%d\n", nSP, nZ);
        return root.engine()->SetZ(nSP, nZ) ? 1 : 0;
    });
}

int SP_SetBlendRate(int nSP, int nBlendRate) {
    return with_started_root(0, [&](CTARN& root) {
        // The range 0 to 255 is inclusive, so 256 or -1 is refused.
        if (nSP < 1 || nBlendRate < 0 || nBlendRate > 255)
            VK_REFUSE("SP_SetBlendRate\nnSP=%d\nnBlendRate=%d", nSP, nBlendRate);
        return root.engine()->SetBlendRate(nSP, nBlendRate) ? 1 : 0;
    });
}

int SP_SetBrightness(int nSP, int nBrightness) {
    return with_started_root(0, [&](CTARN& root) {
        if (nSP < 1 || nBrightness < 0 || nBrightness > 255)
            VK_REFUSE("SP_SetBrightness\nnSP=%d\nnBrightness=%d", nSP, nBrightness);
        return root.engine()->SetBrightness(nSP, nBrightness) ? 1 : 0;
    });
}

int SP_SetShow(int nSP, int bShow) {
    return with_started_root(0, [&](CTARN& root) {
        // bShow is normalised first, so a value of 7 appears as 1 in the message and reaches
        // SetShow as true.
        const bool show = bShow != 0;
        if (nSP < 1) VK_REFUSE("SP_Show\nnSP=%d\nbShow=%d\n", nSP, show ? 1 : 0);
        return root.engine()->SetShow(nSP, show) ? 1 : 0;
    });
}

int SP_SetDrawMethod(int nSP, int nMethod) {
    return with_started_root(0, [&](CTARN& root) {
        if (nSP < 1) VK_REFUSE("SP_SetDrawMethod\nnSP=%d\nnMethod=%d\n", nSP, nMethod);
        return root.engine()->SetDrawMethod(nSP, nMethod) ? 1 : 0;
    });
}

#undef VK_REFUSE

// Getters take any number (0 included) and answer 0 for a sprite not in the table.
#define VK_SPRITE_GETTER_EXPORT(name, operation)                      \
    int name(int nSP) {                                               \
        return with_started_root(0, [&](CTARN& root) {                                  \
            return static_cast<int>(root.engine()->operation(nSP));      \
        });                                                           \
    }
// Each line defines one export; for example, SP_GetZ(5) answers the engine's GetZ(5) cast to int,
// and answers 0 without a started root.
VK_SPRITE_GETTER_EXPORT(SP_GetPosX, GetPosX)
VK_SPRITE_GETTER_EXPORT(SP_GetPosY, GetPosY)
VK_SPRITE_GETTER_EXPORT(SP_GetZ, GetZ)
VK_SPRITE_GETTER_EXPORT(SP_GetWidth, GetWidth)
VK_SPRITE_GETTER_EXPORT(SP_GetHeight, GetHeight)
VK_SPRITE_GETTER_EXPORT(SP_GetBlendRate, GetBlendRate)
VK_SPRITE_GETTER_EXPORT(SP_GetBrightness, GetBrightness)
VK_SPRITE_GETTER_EXPORT(SP_GetShow, GetShow)
VK_SPRITE_GETTER_EXPORT(SP_GetDrawMethod, GetDrawMethod)
#undef VK_SPRITE_GETTER_EXPORT

int SP_ExistAlpha(int nSP) {
    return with_started_root(0, [&](CTARN& root) {
        // The surface is fetched only to test it; 0 means the sprite has no surface or its surface
        // has no alpha map.
        ISurface* surface = root.engine()->GetSurfaceForWriting(nSP);
        return surface && surface->HasAlphaMap() ? 1 : 0;
    });
}
