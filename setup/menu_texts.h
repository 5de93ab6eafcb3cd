// The fixed texts of setup, shown in code page 852. The dialogs pick their
// texts by computed index, so the order is fixed.
#pragma once

#include <cstddef>

constexpr int kMenuTextCount = 18;
constexpr int kMenuTextBytes = 80;  // the longest text with its terminator

// The indices the program computes with.
constexpr int kTitleText = 0;
constexpr int kFirstItemText = 1;        // menu items 0 to 5: texts 1 to 6
constexpr int kFirstDifficultyText = 7;  // difficulties 0 to 4: texts 7 to 11
constexpr int kFirstResolutionText = 12; // resolution entries 0 to 4: texts 12 to 16
constexpr int kResolutionHeadingText = 17;

// The texts as written in the source, UTF-8.
extern const char* const kMenuTextsUtf8[kMenuTextCount];

// The texts in code page 852, zero-terminated; filled by PrepareMenuTexts.
extern char MenuTexts[kMenuTextCount][kMenuTextBytes];

// Turns the source texts into code page 852. Safe to call more than once.
void PrepareMenuTexts();

// Turns a UTF-8 text into code page 852 bytes, zero-terminated, cut to fit
// outBytes. A character the code page lacks, or malformed UTF-8, becomes '?'
// and makes the result false.
bool TextToCp852(const char* utf8, char* out, size_t outBytes);
