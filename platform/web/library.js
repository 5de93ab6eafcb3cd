// The machine's imports from the page: each one hands its work to the glue
// of the page (screen.js, speaker.js, files.js, page.js), which is loaded
// before the program and keeps its state in window.EchoMaze.
mergeInto(LibraryManager.library, {
  web_wait: function (ms, wakeOnKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      EchoMaze.waits.sleep(ms, wakeOnKey !== 0, wakeUp);
    });
  },
  web_screen_mode: function (width, height) {
    EchoMaze.screen.mode(width, height);
  },
  web_screen_picture: function (pixels, width, height, refresh) {
    EchoMaze.screen.picture(HEAPU8, pixels, width, height, refresh);
  },
  web_screen_text: function (text, cp852) {
    EchoMaze.screen.text(HEAPU8.subarray(text, text + 4000),
                         HEAPU32.subarray(cp852 >> 2, (cp852 >> 2) + 256));
  },
  web_speaker: function (tone, ms) {
    EchoMaze.speaker.switchTo(tone, ms);
  },
  web_files_check: function () {
    EchoMaze.files.check();
  },
  web_picture_level: function (level) {
    EchoMaze.page.level(level);
  },
  web_program_end: function (exitCode) {
    EchoMaze.page.ended(exitCode);
  },
  web_report_failure: function (message) {
    EchoMaze.page.failure(UTF8ToString(message));
  },
  web_recording_mode: function () {
    return EchoMaze.recordings.mode();
  },
  web_recording_keep: function (bytes, size) {
    EchoMaze.recordings.keep(HEAPU8.slice(bytes, bytes + size));
  },
  web_replay_paused: function (refresh) {
    EchoMaze.page.replayPaused(refresh);
  },
  web_replay_result: function (line) {
    EchoMaze.page.replayResult(UTF8ToString(line));
  },
  // The recording's codec: pako's zlib streams, crc-32, js-sha256 (the
  // site's copies of the npm packages, loaded by the game's page). A
  // deflated stream waits in web_codec_kept until the program has room for it.
  $web_codec_kept: null,
  web_deflate__deps: ["$web_codec_kept"],
  web_deflate: function (data, size, level) {
    try {
      web_codec_kept = pako.deflate(HEAPU8.subarray(data, data + size), { level: level });
      return web_codec_kept.length;
    } catch (error) {
      web_codec_kept = null;
      return -1;
    }
  },
  web_codec_take__deps: ["$web_codec_kept"],
  web_codec_take: function (into) {
    HEAPU8.set(web_codec_kept, into);
    web_codec_kept = null;
  },
  web_inflate: function (data, size, into, expected) {
    let body;
    try {
      body = pako.inflate(HEAPU8.subarray(data, data + size));
    } catch (error) {
      return 0;
    }
    if (!(body instanceof Uint8Array) || body.length !== expected) return 0;
    HEAPU8.set(body, into);
    return 1;
  },
  web_crc32: function (data, size) {
    return CRC32.buf(HEAPU8.subarray(data, data + size), 0) >>> 0;
  },
  web_sha256: function (data, size, digest) {
    HEAPU8.set(new Uint8Array(sha256.arrayBuffer(HEAPU8.subarray(data, data + size))), digest);
  },
});
