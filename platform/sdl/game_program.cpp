#include "platform/sdl/desktop_program.h"

DesktopProgram DesktopProgramKind() { return DesktopProgram::kGame; }
