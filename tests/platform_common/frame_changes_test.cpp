// The display's refresh: the rows that differ from the picture as shown are
// found, converted with the chosen lookup and kept as shown. After every
// refresh the output must be exactly the frame buffer through the colours,
// whatever the frame did meanwhile.
#include "platform/common/frame_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "platform/common/dac.h"
#include "platform/common/frame_convert.h"

// The path's name in a failure's message.
void PrintTo(VectorLevel level, std::ostream* out) { *out << "level " << static_cast<int>(level); }

namespace {

struct Display {
  VectorLevel level;
  int width, height, scale;
  std::unique_ptr<ColourTable> table = std::make_unique<ColourTable>();
  std::vector<uint8_t> frame, shown;
  std::vector<uint32_t> output;

  Display(VectorLevel l, int w, int h, int s)
      : level(l), width(w), height(h), scale(s), frame(static_cast<size_t>(w) * h),
        shown(frame.size()), output(frame.size() * static_cast<size_t>(s) * s) {
    Dac dac;
    DacReset(dac);
    for (int i = 0; i < 256; ++i) {
      dac.entries[i][0] = static_cast<uint8_t>(i & 63);
      dac.entries[i][1] = static_cast<uint8_t>((i * 7) & 63);
      dac.entries[i][2] = static_cast<uint8_t>((i / 4) & 63);
    }
    BuildColourTable(dac, kXrgb8888, table->single);
    BuildLookupTables(*table);
    // The first showing converts everything.
    Convert(0, height - 1);
  }

  void Convert(int first, int last) {
    ConvertRows(frame.data(), width, height, first, last, *table,
                ChooseLookup(level, frame.data(), width, first, last),
                {0, 0, width * scale, height * scale, scale}, nullptr,
                reinterpret_cast<uint8_t*>(output.data()),
                static_cast<size_t>(width) * scale * 4, shown.data());
  }

  // One refresh, as the display runs it; the band converted, or false.
  bool Refresh(int& first, int& last) {
    if (!FindChangedRows(frame.data(), shown.data(), width, height, first, last)) return false;
    Convert(first, last);
    return true;
  }

  // The window shows the frame buffer, and the picture as shown is it.
  void ExpectShowsTheFrame() {
    ASSERT_EQ(shown, frame);
    const int outWidth = width * scale;
    for (int y = 0; y < height * scale; ++y) {
      for (int x = 0; x < outWidth; ++x) {
        const uint8_t index = frame[static_cast<size_t>(y / scale) * width + x / scale];
        ASSERT_EQ(output[static_cast<size_t>(y) * outWidth + x], table->single[index])
            << "output pixel " << x << "," << y;
      }
    }
  }
};

void Scroll(std::vector<uint8_t>& frame, int width, int height, int dx, int dy,
            std::mt19937& random) {
  std::vector<uint8_t> previous = frame;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sx = x + dx, sy = y + dy;
      frame[static_cast<size_t>(y) * width + x] =
          sx >= 0 && sx < width && sy >= 0 && sy < height
              ? previous[static_cast<size_t>(sy) * width + sx]
              : static_cast<uint8_t>(random());
    }
  }
}

// Every path the display may take: the vector lookup, AVX2 (a processor
// without AVX-512), the tables alone (one with neither). A path beyond this
// processor is skipped.
class FrameChanges : public testing::TestWithParam<VectorLevel> {
 protected:
  void SetUp() override {
    if (GetParam() > ProcessorVectorLevel()) GTEST_SKIP() << "this processor lacks the path";
  }
};

TEST_P(FrameChanges, ScriptedStepsConvertExactlyTheChangedBand) {
  struct Step {
    const char* what;
    int row, column;   // a pixel to change, or row -1 for none
    bool changed;
    int first, last;   // the band expected
  };
  const Step steps[] = {
      {"nothing", -1, 0, false, 0, -1},
      {"the top row", 0, 5, true, 0, 0},
      {"the bottom row's last pixel", 47, 199, true, 47, 47},
      {"a middle row", 20, 64, true, 20, 20},
      {"nothing again", -1, 0, false, 0, -1},
  };
  Display display(GetParam(), 200, 48, 1);
  std::mt19937 random(3);
  for (auto& pixel : display.frame) pixel = static_cast<uint8_t>(random());
  display.Convert(0, display.height - 1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.row >= 0) {
      display.frame[static_cast<size_t>(step.row) * display.width + step.column] ^= 0x5A;
    }
    int first = -7, last = -7;
    EXPECT_EQ(display.Refresh(first, last), step.changed);
    if (step.changed) {
      EXPECT_EQ(first, step.first);
      EXPECT_EQ(last, step.last);
    }
    display.ExpectShowsTheFrame();
  }
  // Two changed rows far apart: the band runs from one to the other.
  display.frame[3 * 200] ^= 1;
  display.frame[40 * 200 + 9] ^= 1;
  int first, last;
  ASSERT_TRUE(display.Refresh(first, last));
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 40);
  display.ExpectShowsTheFrame();
}

// Random steps of every kind the game makes (scrolls, a sprite moved, a
// fill, nothing) on tiles and on noise, at 1x and 2x, widths with and
// without a tail after the last block of 64 (and of 8 and 4).
TEST_P(FrameChanges, RandomStepsAlwaysLeaveTheWindowShowingTheFrame) {
  struct Shape {
    int width, height, scale;
  };
  for (const Shape shape :
       {Shape{160, 40, 1}, Shape{131, 23, 1}, Shape{96, 30, 2}, Shape{97, 21, 2}}) {
    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " at "
                                    << shape.scale << "x");
    Display display(GetParam(), shape.width, shape.height, shape.scale);
    std::mt19937 random(static_cast<uint32_t>(shape.width));
    for (int step = 0; step < 150; ++step) {
      auto& frame = display.frame;
      switch (random() % 5) {
        case 0:  // a scroll by a pixel or two, new pixels at the edge
          Scroll(frame, shape.width, shape.height, static_cast<int>(random() % 5) - 2,
                 static_cast<int>(random() % 3) - 1, random);
          break;
        case 1: {  // a small square drawn somewhere
          const int x = static_cast<int>(random() % static_cast<unsigned>(shape.width - 8));
          const int y = static_cast<int>(random() % static_cast<unsigned>(shape.height - 8));
          for (int row = y; row < y + 8; ++row) {
            std::fill_n(frame.begin() + row * shape.width + x, 8, static_cast<uint8_t>(random()));
          }
          break;
        }
        case 2:  // the whole frame anew: noise or one colour
          if (random() % 2 == 0) {
            for (auto& pixel : frame) pixel = static_cast<uint8_t>(random());
          } else {
            std::fill(frame.begin(), frame.end(), static_cast<uint8_t>(random()));
          }
          break;
        case 3:  // one pixel
          frame[random() % frame.size()] ^= static_cast<uint8_t>(1 + random() % 255);
          break;
        default:  // nothing
          break;
      }
      int first, last;
      display.Refresh(first, last);
      ASSERT_NO_FATAL_FAILURE(display.ExpectShowsTheFrame()) << "step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, FrameChanges,
                         testing::Values(VectorLevel::kAvx512, VectorLevel::kAvx2,
                                         VectorLevel::kNone),
                         [](const testing::TestParamInfo<VectorLevel>& path) {
                           switch (path.param) {
                             case VectorLevel::kAvx512:
                               return "Avx512";
                             case VectorLevel::kAvx2:
                               return "Avx2";
                             case VectorLevel::kNone:
                               break;
                           }
                           return "Tables";
                         });

}  // namespace
