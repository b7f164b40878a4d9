#pragma once
// The one way an export reaches the engine. Exports can be called at any time: before Init, after
// a failed Init, after the host released the root. Only a root whose Initialize succeeded has every
// object and interface in place, so every export runs its body through with_started_root and
// answers its failure value otherwise. No exception crosses: the body runs inside
// interfaces::guard_export. An export that writes a script string even when it fails (an empty
// one) asks started_root() inside its own guard.
//
// A new subsystem's exports live beside the others in frame/exports/ and reach its object through
// the root's accessor: with_started_root(0, [&](CTARN& root) { return root.thing()->Do(...); }).
#include "interfaces/exports.h"
#include "vesperkit/frame/tarn.h"

namespace vesperkit::frame {

// The root once Init succeeded, until its teardown; null otherwise.
inline CTARN* started_root() { return g_pTARN && g_pTARN->started() ? g_pTARN : nullptr; }

// body(CTARN&) with the started root, or failure without one.
template <class Result, class Body>
Result with_started_root(Result failure, Body&& body) noexcept {
    return interfaces::guard_export(failure, [&]() -> Result {
        CTARN* root = started_root();
        return root ? static_cast<Result>(body(*root)) : failure;
    });
}

template <class Body>
void with_started_root(Body&& body) noexcept {
    interfaces::guard_export([&] {
        if (CTARN* root = started_root()) body(*root);
    });
}

}  // namespace vesperkit::frame
