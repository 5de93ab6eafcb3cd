// The text screen as setup-sim shows it: 25 rows of 80 characters in UTF-8,
// then 25 rows of 80 attributes as two hex digits each.
#pragma once

#include <cstdint>
#include <cstdio>

void WriteScreenDump(std::FILE* stream, const uint8_t* textMemory, const char* label);
