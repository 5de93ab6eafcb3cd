// Text memory and the BIOS cursor of a machine that draws the text screen
// itself; text_memory.cpp also provides the machine's MachineTextMemory,
// MachineSetCursorShape and MachineSetCursorPosition.
#pragma once

#include "platform/common/text_picture.h"

// Blank cells in light grey on black and the cursor's usual shape, as
// setting the text mode leaves them.
void TextMemoryClear();
TextCursor TextMemoryCursor();
