/*
 * Generates the declarations, and any other per-export code, from a single table of exports. The
 * entries are grouped by area: the plug-in entry and frame update, then input, sprites and CG,
 * sound and music, text, multi-sprites and character sprites, the message log, the scene keeper,
 * and finally view modes and transitions. Including the header expands the table with
 * VK_DECLARE_EXPORT unless VK_EXPORT_LISTS_ONLY is defined first.
 */
#pragma once
// Every export of the sprite engine, once: (result, name, (parameters)).
#include "interfaces/exports.h"
#include "interfaces/host.h"
#include "interfaces/script_values.h"

// X is called once per entry with three arguments. The parameter list stays a single argument
// because commas inside its parentheses do not split macro arguments, so X can paste it after the
// name as a complete parameter list; a function without parameters is written as (). Entries
// expand in the order listed. Every line but the last ends in a backslash, so an entry added at
// the end must also add the backslash to the line before it.
#define VESPERKIT_EXPORTS(X)                                   \
    /* plug-in entry */                                        \
    X(int, Init, (IHostcore * host, int cache_megabytes))      \
    X(IInterface*, GetInterface, (const GUID* iid))            \
    /* frame update, timing, system switches */                \
    X(int, Debug_GetFillRate, ())                              \
    X(int, Update, ())                                         \
    X(float, FPS_Get, ())                                      \
    X(int, FPS_GetShow, ())                                    \
    X(void, FPS_SetShow, (int show))                           \
    X(int, Timer_Get, ())                                      \
    X(int, SYSTEM_IsResetOnce, ())                             \
    X(int, SYSTEM_GetConfigFrameSkipWhileMessageSkip, ())      \
    X(void, SYSTEM_SetConfigFrameSkipWhileMessageSkip, (int on)) \
    X(int, SYSTEM_GetConfigOverFrameRateSleep, ())             \
    X(void, SYSTEM_SetConfigOverFrameRateSleep, (int on))      \
    X(int, SYSTEM_GetConfigSleepByInactiveWindow, ())          \
    X(void, SYSTEM_SetConfigSleepByInactiveWindow, (int on))   \
    X(int, SYSTEM_GetInvalidateFrameSkipWhileMessageSkip, ())  \
    X(void, SYSTEM_SetInvalidateFrameSkipWhileMessageSkip, (int on)) \
    X(int, SYSTEM_GetReadMessageSkipping, ())                  \
    X(void, SYSTEM_SetReadMessageSkipping, (int on))           \
    /* errors and diagnostics */                               \
    X(int, Error, (IString * text))                            \
    X(int, Debug_GetCurrentAllocatedMemorySize, ())            \
    X(int, Debug_GetMaxAllocatedMemorySize, ())                \
    X(void, Debug_GetFuncStack, (IString * out, int depth))    \
    X(void, Debug_Pause, ())                                   \
    /* input and screen size */                                \
    X(int, Key_IsDown, (int vk))                               \
    X(int, Key_ClearFlag, ())                                  \
    X(void, Key_ClearFlagNoCtrl, ())                           \
    X(void, Key_ClearFlagOne, (int vk))                        \
    X(int, KEY_GetState, (int vk))                             \
    X(int, Mouse_GetPos, (int* x, int* y))                     \
    X(void, Mouse_GetWheel, (int* first, int* second))         \
    X(void, Mouse_ClearWheel, ())                              \
    X(int, GetScreenWidth, ())                                 \
    X(int, GetScreenHeight, ())                                \
    /* hit tests */                                            \
    X(int, SP_IsPtIn, (int sprite, int x, int y))              \
    X(int, SP_IsPtInRect, (int sprite, int x, int y))          \
    /* pixel queries and CG pixel operations */                \
    X(int, SP_GetPixelValue, (int sprite, int x, int y, int* r, int* g, int* b)) \
    X(int, SP_GetAMapValue, (int sprite, int x, int y))        \
    X(void, CG_BlendAMapBin, (int destination, int dx, int dy, int source, int sx, int sy, int width, int height, int threshold)) \
    X(void, CG_RotateRGB, (int sprite, int x, int y, int width, int height, int rotation)) \
    /* CSV files */                                            \
    X(int, CSV_CountLines, ())                                 \
    X(int, CSV_CountColumns, ())                               \
    X(int, CSV_Set, (int line, int column, IString * text))    \
    X(void, CSV_Get, (IString * out, int line, int column))    \
    X(int, CSV_SetInt, (int line, int column, int value))      \
    X(int, CSV_GetInt, (int line, int column))                 \
    X(void, CSV_Realloc, (int lines, int columns))             \
    X(int, CSV_SaveAs, (IString * path))                       \
    X(int, CSV_Save, ())                                       \
    X(int, CSV_Load, (IString * path))                         \
    /* numbers, strings, date and time, game messages */       \
    X(void, IntToZenkaku, (IString * out, int value, int width, int zero_flag)) \
    X(void, IntToHankaku, (IString * out, int value, int width, int zero_flag)) \
    X(int, StringPopFront, (IString * out, IString * source))  \
    X(void, System_GetDate, (int* year, int* month, int* day, int* day_of_week)) \
    X(void, System_GetTime, (int* hour, int* minute, int* second, int* milliseconds)) \
    X(void, GAME_MSG_Get, (int number, IString * out))         \
    X(int, GAME_MSG_GetNumof, ())                              \
    /* sprites */                                              \
    X(int, SP_Create, (int nSP, int nWidth, int nHeight, int r, int g, int b, int blend)) \
    X(int, SP_CreatePixelOnly, (int nSP, int nWidth, int nHeight)) \
    X(int, SP_CreateCustom, (int nSP))                         \
    X(int, SP_CreateCopy, (int nDestSP, int nSrcSP))           \
    X(int, SP_Delete, (int nSP))                               \
    X(void, SP_DeleteAll, ())                                  \
    X(int, SP_IsUsing, (int nSP))                              \
    X(int, SP_GetUnuseNum, (int nMin))                         \
    X(int, SP_GetMaxZ, ())                                     \
    X(int, SP_Count, ())                                       \
    X(int, SP_Enum, (IArray * array))                          \
    X(int, SP_SetPos, (int nSP, int x, int y))                 \
    X(int, SP_SetX, (int nSP, int nX))                         \
    X(int, SP_SetY, (int nSP, int nY))                         \
    X(int, SP_SetZ, (int nSP, int nZ))                         \
    X(int, SP_SetBlendRate, (int nSP, int nBlendRate))         \
    X(int, SP_SetBrightness, (int nSP, int nBrightness))       \
    X(int, SP_SetShow, (int nSP, int bShow))                   \
    X(int, SP_SetDrawMethod, (int nSP, int nMethod))           \
    X(int, SP_GetPosX, (int nSP))                              \
    X(int, SP_GetPosY, (int nSP))                              \
    X(int, SP_GetZ, (int nSP))                                 \
    X(int, SP_GetWidth, (int nSP))                             \
    X(int, SP_GetHeight, (int nSP))                            \
    X(int, SP_GetBlendRate, (int nSP))                         \
    X(int, SP_GetBrightness, (int nSP))                        \
    X(int, SP_GetShow, (int nSP))                              \
    X(int, SP_GetDrawMethod, (int nSP))                        \
    X(int, SP_ExistAlpha, (int nSP))                           \
    /* CG and wallpaper */                                     \
    X(int, SP_SetCG, (int nSP, int nCG))                       \
    X(int, SP_SetCGFromFile, (int nSP, IString * path))        \
    X(int, SP_SaveCG, (int nSP, IString * path))               \
    X(int, CG_IsExist, (int nCG))                              \
    X(int, CG_GetMetrics, (int nCG, IPage * page))             \
    X(int, SetWP, (int nCG))                                   \
    X(int, SetWP_Color, (int r, int g, int b))                 \
    X(int, WP_SetSP, (int nSP))                                \
    X(int, WP_GetSP, (int nSP))                                \
    /* sound effects */                                        \
    X(int, Sound_Prepare, (int nCh, int nNum))                 \
    X(int, Sound_PrepareFromFile, (int nCh, IString * path))   \
    X(int, Sound_PrepareFromMemory, (int nCh, const void* data, int nSize)) \
    X(int, Sound_Unprepare, (int nCh))                         \
    X(int, Sound_Play, (int nCh))                              \
    X(int, Sound_Stop, (int nCh))                              \
    X(int, Sound_IsPlay, (int nCh))                            \
    X(int, Sound_Fade, (int nCh, int nTime, int nVolume, int bStop)) \
    X(int, Sound_IsFade, (int nCh))                            \
    X(int, Sound_StopFade, (int nCh))                          \
    X(int, Sound_GetTimeLength, (int nCh))                     \
    X(int, Sound_GetGroupNum, (int nCh))                       \
    X(int, Sound_GetGroupNumFromDataNum, (int nNum))           \
    X(int, Sound_GetUnuseChannel, ())                          \
    X(int, Sound_IsExist, (int nNum))                          \
    /* music */                                                \
    X(int, Music_Prepare, (int nCh, int nNum))                 \
    X(int, Music_Unprepare, (int nCh))                         \
    X(int, Music_Play, (int nCh))                              \
    X(int, Music_Stop, (int nCh))                              \
    X(int, Music_IsPlay, (int nCh))                            \
    X(int, Music_IsExist, (int nNum))                          \
    X(int, Music_Fade, (int nCh, int nTime, int nVolume, int bStop)) \
    X(int, Music_StopFade, (int nCh))                          \
    X(int, Music_IsFade, (int nCh))                            \
    X(int, Music_Pause, (int nCh))                             \
    X(int, Music_Restart, (int nCh))                           \
    X(int, Music_IsPause, (int nCh))                           \
    X(int, Music_GetPos, (int nCh))                            \
    X(int, Music_GetLength, (int nCh))                         \
    X(int, Music_GetSamplePos, (int nCh))                      \
    X(int, Music_GetSampleLength, (int nCh))                   \
    X(int, Music_Seek, (int nCh, int nPos))                    \
    X(int, Music_SetLoopCount, (int nCh, int nCount))          \
    X(int, Music_GetLoopCount, (int nCh))                      \
    X(int, Music_SetLoopStartPos, (int nCh, int dwPos))        \
    X(int, Music_SetLoopEndPos, (int nCh, int dwPos))          \
    X(int, Music_GetFormat, (int nCh, int* pnSamplesPerSec, int* pnBitsPerSample, int* pnChannels)) \
    X(int, Music_GetSampleData, (int nCh, IArray * array, int nStart)) \
    /* text typed into sprites */                              \
    X(int, SP_TextDraw, (int nSP, IString * text, IPage * property)) \
    X(int, SP_TextClear, (int nSP))                            \
    X(int, SP_TextHome, (int nSP, int nTextSize))              \
    X(int, SP_TextNewLine, (int nSP, int nTextSize))           \
    X(int, SP_TextBackSpace, (int nSP))                        \
    X(int, SP_TextScroll, (int nSP, int dx, int dy))           \
    X(int, SP_TextCopy, (int nDestSP, int nSrcSP))             \
    X(int, SP_SetTextHome, (int nSP, int nX, int nY))          \
    X(int, SP_SetTextPos, (int nSP, int nX, int nY))           \
    X(int, SP_SetTextLineSpace, (int nSP, int pixel))          \
    X(int, SP_SetTextCharSpace, (int nSP, int pixel))          \
    X(int, SP_GetTextHomeX, (int nSP))                         \
    X(int, SP_GetTextHomeY, (int nSP))                         \
    X(int, SP_GetTextPosX, (int nSP))                          \
    X(int, SP_GetTextPosY, (int nSP))                          \
    X(int, SP_GetTextLineSpace, (int nSP))                     \
    /* text sprites */                                         \
    X(void, SP_SetTextSpriteType, (int type))                  \
    X(void, SP_SetTextSpriteSize, (int size))                  \
    X(void, SP_SetTextSpriteColor, (int r, int g, int b))      \
    X(void, SP_SetTextSpriteBoldWeight, (float weight))        \
    X(void, SP_SetTextSpriteEdgeWeight, (float weight))        \
    X(void, SP_SetTextSpriteEdgeColor, (int r, int g, int b))  \
    X(int, SP_SetTextSprite, (int nSP, IString * text))        \
    X(int, SP_SetDashTextSprite, (int nSP, int width, int height)) \
    /* multi-sprites */                                        \
    X(void, MultiSprite_SetAllMoveCurrentTime, (int time))     \
    X(void, MultiSprite_SetAllShowMessageFrame, (int show))    \
    X(void, MultiSprite_ResetAllCG, ())                        \
    X(int, MultiSprite_GetMaxMoveTotalTime, ())                \
    X(int, MultiSprite_ResetAllDefaultPos, (int type))         \
    X(void, MultiSprite_EndAllMove, ())                        \
    X(void, MultiSprite_Rebuild, ())                           \
    X(int, MultiSprite_BeginMoveWithAlpha, (int type, int number, int begin_x, int begin_y, int begin_alpha, int end_x, int end_y, int end_alpha, int duration, int begin_time, float curve)) \
    X(int, MultiSprite_BeginMove, (int type, int number, int begin_x, int begin_y, int end_x, int end_y, int duration, int begin_time, float curve)) \
    X(int, MultiSprite_ResetDefaultPos, (int type, int number)) \
    X(int, MultiSprite_GetAlpha, (int type, int number, int* alpha)) \
    X(int, MultiSprite_GetPos, (int type, int number, int* x, int* y)) \
    X(int, MultiSprite_GetCG, (int type, int number))          \
    X(int, MultiSprite_GetTransitionInfo, (int type, int number, int* first, int* second)) \
    X(int, MultiSprite_CharSpriteProperty_SetEdgeColor, (int type, int number, int r, int g, int b)) \
    X(int, MultiSprite_CharSpriteProperty_SetEdgeWeight, (int type, int number, float weight)) \
    X(int, MultiSprite_CharSpriteProperty_SetBoldWeight, (int type, int number, float weight)) \
    X(int, MultiSprite_CharSpriteProperty_SetColor, (int type, int number, int r, int g, int b)) \
    X(int, MultiSprite_CharSpriteProperty_SetSize, (int type, int number, int size)) \
    X(int, MultiSprite_CharSpriteProperty_SetType, (int type, int number, int look_type)) \
    X(int, MultiSprite_SetCharSpace, (int type, int number, int pixels)) \
    X(int, MultiSprite_SetText, (int type, int number, IString * text)) \
    X(int, MultiSprite_SetOriginPosMode, (int type, int number, int mode)) \
    X(int, MultiSprite_SetParentMessageFrameNum, (int type, int number, int frame)) \
    X(int, MultiSprite_SetLinkedMessageFrame, (int type, int number, int linked)) \
    X(int, MultiSprite_SetTransitionInfo, (int type, int number, int first, int second)) \
    X(int, MultiSprite_SetAlpha, (int type, int number, int alpha)) \
    X(int, MultiSprite_SetZ, (int type, int number, int z))    \
    X(int, MultiSprite_SetDefaultPos, (int type, int number, int x, int y)) \
    X(int, MultiSprite_SetPos, (int type, int number, int x, int y)) \
    X(int, MultiSprite_SetCG, (int type, int number, int cg))  \
    X(int, MultiSprite_Encode, (IArray * array))               \
    X(int, MultiSprite_Decode, (IArray * array))               \
    X(int, MultiSprite_UpdateView, ())                         \
    /* character sprites */                                    \
    X(int, CharSprite_GetAlphaRate, (int handle))              \
    X(void, CharSprite_GetChar, (int handle, IString * out))   \
    X(void, CharSprite_SetShow, (int handle, int show))        \
    X(void, CharSprite_SetAlphaRate, (int handle, int alpha))  \
    X(void, CharSprite_SetZ, (int handle, int z))              \
    X(void, CharSprite_SetPos, (int handle, int x, int y))     \
    X(void, CharSprite_Release, (int handle))                  \
    X(void, CharSpriteManager_Clear, ())                       \
    X(int, CharSpriteManager_ReleaseHandle, (int handle))      \
    X(int, CharSpriteManager_CreateHandle, ())                 \
    X(int, CharSpriteManager_Load, (IArray * array))           \
    X(int, CharSpriteManager_Save, (IArray * array))           \
    X(void, CharSprite_SetCharDirect, (int handle, const char* text, int type, int size, int r, int g, int b, float bold_weight, float edge_weight, int edge_r, int edge_g, int edge_b)) \
    X(void, CharSprite_SetChar, (int handle, IString * text, IPage * look)) \
    X(void, CharSpriteManager_Rebuild, ())                     \
    /* message-log list */                                     \
    X(int, ADVLogList_IsEnable, ())                            \
    X(void, ADVLogList_SetEnable, (int on))                    \
    X(int, ADVLogList_GetADVLogVoice, (int page))              \
    X(void, ADVLogList_GetADVLogText, (int page, int line, IString * out)) \
    X(int, ADVLogList_GetNumofADVLogText, (int page))          \
    X(int, ADVLogList_GetNumofADVLog, ())                      \
    X(void, ADVLogList_AddVoice, (int voice))                  \
    X(void, ADVLogList_AddText, (IString * text))              \
    X(int, ADVLogList_Save, (IArray * array))                  \
    X(void, ADVLogList_AddNewPage, ())                         \
    X(void, ADVLogList_AddNewLine, ())                         \
    X(void, ADVLogList_Clear, ())                              \
    X(int, ADVLogList_Load, (IArray * array))                  \
    /* scene keeper */                                         \
    X(int, ADVSceneKeeper_GetNumofADVScene, ())                \
    X(int, ADVSceneKeeper_GetADVScene, (int index, IPage * scene)) \
    X(void, ADVSceneKeeper_Clear, ())                          \
    X(int, ADVSceneKeeper_Save, (IArray * array))              \
    X(int, ADVSceneKeeper_Load, (IArray * array))              \
    X(int, ADVSceneKeeper_AddADVScene, (IPage * scene))        \
    /* sample analysis */                                      \
    X(int, Music_AnalyzeSampleData, (IArray * left, IArray * right, IArray * data, int channels, int bits)) \
    X(int, Music_MillisecondsToSamples, (int milliseconds, int samples_per_second)) \
    X(void, FFT_hanning_window, (IArray * samples))            \
    X(void, FFT_rdft, (IArray * samples))                      \
    /* texture option */                                       \
    X(int, DX_GetUsePower2Texture, ())                         \
    X(void, DX_SetUsePower2Texture, (int on))                  \
    /* view modes */                                           \
    X(int, VIEW_SetMode, (int mode))                           \
    X(int, VIEW_GetMode, ())                                   \
    X(void, VIEW_SetOffsetPos, (int x, int y))                 \
    X(int, KeepPreviousView_SetMode, (int on))                 \
    X(int, KeepPreviousView_GetMode, ())                       \
    /* transitions */                                          \
    X(int, TRANS_Begin, (int nNumber))                         \
    X(int, TRANS_Update, (float fRate))                        \
    X(int, TRANS_End, ())

#ifndef VK_EXPORT_LISTS_ONLY
// Defining VK_EXPORT_LISTS_ONLY before including this header keeps only the list macro, so a file
// can apply VESPERKIT_EXPORTS with its own X instead of producing the declarations.
VESPERKIT_EXPORTS(VK_DECLARE_EXPORT)
#endif
