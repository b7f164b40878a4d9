#pragma once
// The movie player's message box: no owner window, titled with the library's file name, on top of
// everything and brought to the foreground. Texts are Shift-JIS, formatted printf-style into a
// buffer of kMessageBufferSize bytes (longer texts are cut).
namespace cinevane {

inline constexpr int kMessageBufferSize = 16384;
inline constexpr const char* kMessageTitle = "Cinevane.dll";

void show_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cinevane
