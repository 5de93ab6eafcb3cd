// The disk-activity marker: a small blue floppy disk with its metal shutter
// at the top, a white label at the bottom and the clipped top-right corner.
#include "tools/art-gen/painters.h"
#include "tools/art-gen/palette.h"

Picture PaintDiskIcon() {
  static const char* const kRows[8] = {
      "BBSSSSB.",  //
      "BBSHSSBD",  //
      "BBSHSSBD",  //
      "BBBBBBBD",  //
      "BLLLLLLD",  //
      "BLWWWWLD",  //
      "BLLLLLLD",  //
      "DDDDDDDD",  //
  };
  Picture disk = MakePicture(8, 8, kBlack);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t index = kBlack;
      switch (kRows[y][x]) {
        case 'B': index = Shade(kSkyRamp, 0.50); break;   // the disk's body
        case 'D': index = Shade(kSkyRamp, 0.30); break;   // its shaded edge
        case 'S': index = Shade(kGreyRamp, 0.78); break;  // the shutter
        case 'H': index = Shade(kSkyRamp, 0.12); break;   // the window in it
        case 'L': index = Shade(kGreyRamp, 0.96); break;  // the label
        case 'W': index = Shade(kGreyRamp, 0.62); break;  // writing on the label
        default: break;
      }
      SetPixel(disk, x, y, index);
    }
  return disk;
}
