#pragma once

// Geometry of the main window's navigation picture and of the picture buttons on the button pages.
namespace navigation {

constexpr int kPictureWidth = 186;
constexpr int kPictureHeight = 442;
constexpr int kItemCount = 5;

// The rows of picture buttons lie this far below the top of their page.
constexpr int kButtonRows[] = { 56, 156, 256, 356 };
constexpr int kButtonWidth = 162;
constexpr int kButtonHeight = 50;

// The vertical band of one navigation item, both ends included.
struct Band {
    int top;
    int bottom;
};
Band itemBand(int item);

// The item (0 = "上工管理" … 4 = "其它管理") under a press at (x, y) of the picture; -1 for none.
int itemAt(int x, int y);

// Left and right column of the picture buttons in a main area `areaWidth` wide: the two columns
// centred with a gap of one button width between them.
struct ButtonColumns {
    int left;
    int right;
};
ButtonColumns buttonColumns(int areaWidth, int buttonWidth);

} // namespace navigation
