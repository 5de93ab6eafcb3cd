// The prompt under the title: "PRESS ANY KEY" in pale blue capitals with a
// dark outline, on black like the screen around it.
#include "tools/art-gen/font.h"
#include "tools/art-gen/lettering.h"
#include "tools/art-gen/painters.h"
#include "tools/art-gen/palette.h"

Picture PaintPrompt() {
  constexpr int kPromptScale = 3;
  constexpr const char* kPromptText = "PRESS ANY KEY";
  Picture prompt = MakePicture(240, 28, kBlack);
  const int left = (prompt.width - TextWidth(kPromptText, kPromptScale)) / 2;
  const LetteringStyle pale{kSkyRamp, 1.0, 0.62, 1, Shade(kSkyRamp, 0.10), 1, Shade(kSkyRamp, 0.05), 2};
  PaintLettering(prompt, kPromptText, left, 3, kPromptScale, pale);
  return prompt;
}
