#pragma once
// Where the game's picture sits in a window of another size: as large as fits at the picture's
// aspect ratio, centred, with bars on the two sides that are left over.
namespace vesper_play::live {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

Rect letterbox(int window_width, int window_height, int picture_width, int picture_height);

// A window pixel as a picture pixel; false when it falls on a bar (outside the picture).
bool window_to_picture(const Rect& picture_in_window, int picture_width, int picture_height, int wx, int wy, int& px,
                       int& py);

}  // namespace vesper_play::live
