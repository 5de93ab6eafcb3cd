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
});
