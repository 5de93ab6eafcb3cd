// Switch-overs of the speaker, from the program's thread to the audio
// callback: a fixed ring with one writer and one reader, no locks.
#pragma once

#include <atomic>
#include <cstdint>

struct SpeakerEvent {
  int64_t timeNs;      // monotonic clock, when the program switched
  uint32_t divisor;    // the timer's divisor from then on; 0 is silence
};

constexpr int kSpeakerQueueSize = 1024;  // power of two

struct SpeakerQueue {
  SpeakerEvent events[kSpeakerQueueSize];
  std::atomic<uint32_t> head{0};  // next slot the writer fills
  std::atomic<uint32_t> tail{0};  // next slot the reader takes
};

// Writer side. Returns false (the event is dropped) when the ring is full,
// which only happens when the audio has stalled.
inline bool SpeakerQueuePush(SpeakerQueue& queue, const SpeakerEvent& event) {
  uint32_t head = queue.head.load(std::memory_order_relaxed);
  uint32_t tail = queue.tail.load(std::memory_order_acquire);
  if (head - tail >= kSpeakerQueueSize) return false;
  queue.events[head & (kSpeakerQueueSize - 1)] = event;
  queue.head.store(head + 1, std::memory_order_release);
  return true;
}

// Reader side: the oldest event without taking it.
inline bool SpeakerQueuePeek(SpeakerQueue& queue, SpeakerEvent& event) {
  uint32_t tail = queue.tail.load(std::memory_order_relaxed);
  uint32_t head = queue.head.load(std::memory_order_acquire);
  if (tail == head) return false;
  event = queue.events[tail & (kSpeakerQueueSize - 1)];
  return true;
}

inline void SpeakerQueuePop(SpeakerQueue& queue) {
  queue.tail.store(queue.tail.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}
