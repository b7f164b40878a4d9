/*
 * Lists the movie library's exports once as an X-macro, so each includer can expand the same
 * (result, name, parameters) entries with its own per-entry macro; by default the list is expanded
 * through VK_DECLARE_EXPORT.
 */
#pragma once
// Every export of the movie library, once: (result, name, (parameters)).
#include "interfaces/exports.h"
#include "interfaces/guid.h"
#include "interfaces/script_values.h"

#define CINEVANE_EXPORTS(X)                              \
    X(int, Load, (IString * path))                       \
    X(int, Run, ())                                      \
    X(int, Draw, (int sprite))                           \
    X(int, IsEnd, ())                                    \
    X(int, GetCount, ())                                 \
    X(void, Release, ())                                 \
    X(void, SetInnerVolume, (int percent))               \
    X(void, UpdateVolume, ())                            \
    X(IInterface*, CreateInterface, (const GUID* iid))

#ifndef VK_EXPORT_LISTS_ONLY
// Defining VK_EXPORT_LISTS_ONLY before including this header keeps the list but skips this
// expansion.
CINEVANE_EXPORTS(VK_DECLARE_EXPORT)
#endif
