// The wait for the start of the next vertical retrace, used by both programs.
#pragma once

void WaitRetrace();
