// getrandom() for the file layer's temporary names: this Emscripten declares
// it but has no implementation; getentropy (the browser's
// crypto.getRandomValues) gives the same bytes, at most 256 at a time.
#include <unistd.h>
// After unistd.h: this sys/random.h uses size_t without declaring it.
#include <sys/random.h>

#include <cstdint>

extern "C" ssize_t getrandom(void* buffer, size_t count, unsigned) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const size_t chunk = count - done < 256 ? count - done : 256;
    if (getentropy(bytes + done, chunk) != 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += chunk;
  }
  return static_cast<ssize_t>(done);
}
