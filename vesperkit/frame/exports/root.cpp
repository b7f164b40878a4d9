// Exports of the plug-in entry: Init and GetInterface.
#include "interfaces/guids.h"
#include "platform/cp932_literal.h"
#include "platform/debug_output.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/tarn.h"

using namespace platform::literals;

namespace {
bool callback_registered = false;
}  // namespace

int Init(IHostcore* host, int cache_megabytes) {
    return interfaces::guard_export(0, [&] {
        if (!g_pTARN || !host) return 0;
        if (!callback_registered) {
            auto* set_callback = static_cast<ISetCallback*>(host->GetInterface(IID_ISetCallback));
            if (!set_callback) {
                platform::output_debug_string("■ERROR ISetCallback取得失敗 - Init - TARN.DLL\n"_cp932);
            } else {
                set_callback->SetCallback(g_pTARN);
                callback_registered = true;
            }
        }
        // Megabytes to bytes, as a 32-bit shift: the capacity wraps as it always has for sizes of
        // 4096 MB and more.
        const uint32_t cache_bytes = static_cast<uint32_t>(cache_megabytes) << 20;
        return g_pTARN->Initialize(host, cache_bytes) ? 1 : 0;
    });
}

// Other plug-ins ask for the engine's objects by identifier; any root, started or not, answers
// with what it has.
IInterface* GetInterface(const GUID* iid) {
    return interfaces::guard_export<IInterface*>(nullptr, [&]() -> IInterface* {
        if (!g_pTARN || !iid) return nullptr;
        if (*iid == IID_ITarnEngine || *iid == IID_ITarnEngineDX3) {
            CTarnEngine* engine = g_pTARN->engine();
            if (engine) engine->AddRef();
            return engine;
        }
        if (*iid == IID_ITarnErrorMessage) {
            CErrorMessage* errors = g_pTARN->error_message();
            if (errors) errors->AddRef();
            return errors;
        }
        if (*iid == IID_IDrawD3DPluginManager) {
            // The facade adds the reference.
            CTarnEngine* engine = g_pTARN->engine();
            return engine ? engine->GetDrawD3DPluginManager() : nullptr;
        }
        return nullptr;
    });
}
