/*
 * Maps positions on the navigation picture to item numbers and places the two button columns, by
 * plain arithmetic on pixel constants.
 */
#include "navigation.h"

namespace navigation {

namespace {
constexpr int kLeft = 10;
constexpr int kRight = 176;
constexpr int kFirstTop = 51;
constexpr int kItemHeight = 44; // 51 to 94
constexpr int kPitch = 80; // 51, 131, 211, 291, 371
}

Band itemBand(int item)
{
    // Item 2 starts at 51 + 2 * 80 = 211 and ends at 254; the 36 pixels down to 291 belong to no
    // item.
    const int top = kFirstTop + item * kPitch;
    return { top, top + kItemHeight - 1 };
}

int itemAt(int x, int y)
{
    if (x < kLeft || x > kRight)
        return -1;
    for (int i = 0; i < kItemCount; ++i) {
        const Band b = itemBand(i);
        if (y >= b.top && y <= b.bottom)
            return i;
    }
    return -1;
}

ButtonColumns buttonColumns(int areaWidth, int buttonWidth)
{
    // Integer division truncates towards zero, as the layout has always done.
    const int left = (areaWidth - 3 * buttonWidth) / 2;
    return { left, left + 2 * buttonWidth };
}

} // namespace navigation
