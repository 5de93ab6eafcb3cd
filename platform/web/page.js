// The page around the program: starts it (the game, or setup for the page
// whose body says data-program="setup"), the fullscreen button, the player's
// files to download and, on the game's page, maps and VESK.CFG to upload,
// the Record switch, the recordings to download and a recording to play;
// the picture's label for screen readers, the status line (announced), the
// touch controls, one page playing at a time (tabs.js) and the service
// worker that keeps the site for offline play.
"use strict";
window.EchoMaze = window.EchoMaze || {};
(function () {
  const program = document.body.dataset.program || "game";
  const status = document.getElementById("status");
  const canvas = document.getElementById("screen");
  let exitCode = null;
  let failure = "";  // why the program stopped, when it said
  let level = 0;     // the level the game's picture shows, 0 for the title
  const recordings = EchoMaze.recordings === undefined ? null : EchoMaze.recordings;
  let replayResult = "";   // a replay's result line, at its end
  let pausedAt = null;     // the refresh a paused replay stands at

  function say(text, isError) {
    status.textContent = text;
    status.className = isError ? "error" : "";
  }

  // What the picture shows, as its label says it.
  function showing() {
    const tabs = EchoMaze.tabs.state();
    if (tabs === "waiting" || tabs === "taking") return "waiting for the other tab";
    if (tabs === "gone") return "stopped, the game went to another tab";
    if (tabs === "starting") return "starting";
    if (program === "setup") return exitCode === null ? "setup's screen" : "setup's last screen";
    if (recordings !== null && recordings.replaying() !== null) {
      return "the replay of " + recordings.replaying() + (pausedAt === null ? "" : ", paused");
    }
    if (EchoMaze.screen.inText()) {
      if (exitCode === null) return "a text screen";
      return EchoMaze.screen.textLines()[0] === "Echo Maze" ? "the statistics" : "an error message";
    }
    return level === 0 ? "the title screen" : "level " + level;
  }

  function describe() {
    const label = document.title + ": " + showing();
    if (canvas.getAttribute("aria-label") !== label) canvas.setAttribute("aria-label", label);
  }

  EchoMaze.page = {
    program: program,
    exitCode: function () { return exitCode; },
    ended: function (code) {
      exitCode = code;
      EchoMaze.keys.connect(null);
      const replay = recordings !== null ? recordings.replaying() : null;
      say((replay === null ? "" : "The replay of " + replay + ": " + replayResult + ". ") +
          (failure === "" ? "" : failure + (/[.!?]$/.test(failure) ? " " : ". ")) +
          (program === "setup" ? "Setup has ended" : replay !== null ? "The replay has ended"
                                                                      : "The game has ended") +
          (code === 0 ? "." : " (exit code " + code + ").") + " Press Enter" +
          (EchoMaze.touch.shown() ? " or tap the picture" : "") + " to start again.",
          code !== 0);
      describe();
    },
    // The game's frame loop plays this level (1 to 3) now.
    level: function (number) {
      level = number;
      describe();
    },
    describe: describe,
    failure: function (message) {
      failure = message;
      say(message, true);
    },
    // A replay stands still at this refresh, or goes on (-1).
    replayPaused: function (refresh) {
      pausedAt = refresh < 0 ? null : refresh;
      say(pausedAt === null ? replayControls() : "The replay of " + recordings.replaying() +
          " is paused at refresh " + pausedAt + ": Space goes on, Esc ends it.", false);
      describe();
    },
    pausedAt: function () { return pausedAt; },
    replayResult: function (line) { replayResult = line; },
    keyAfterEnd: function (event) {
      if (exitCode === null) return false;
      if (event.code === "Enter" && !event.repeat) location.reload();
      return true;
    },
  };

  EchoMaze.screen.attach(canvas, document.getElementById("display"));
  EchoMaze.keys.attach();
  EchoMaze.touch.attach(program);

  function backToGame() { canvas.focus(); }

  document.getElementById("fullscreen").addEventListener("click", function () {
    EchoMaze.screen.toggleFullscreen();
    backToGame();
  });

  // ---- the player's files and recordings, to download ----
  function download(name, bytes) {
    const blob = new Blob([bytes], { type: "application/octet-stream" });
    const url = URL.createObjectURL(blob);
    const save = document.createElement("a");
    save.href = url;
    save.download = name;
    document.body.appendChild(save);
    save.click();
    save.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  }
  const list = document.getElementById("file-list");
  function showFiles() {
    list.textContent = "";
    EchoMaze.files.playerFiles().forEach(function (name) {
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.textContent = name;
      link.href = "#";
      link.addEventListener("click", function (event) {
        event.preventDefault();
        download(name, EchoMaze.files.readFile(name));
        backToGame();
      });
      item.appendChild(link);
      list.appendChild(item);
    });
  }
  EchoMaze.files.onChange(showFiles);

  function replayControls() {
    return "Playing the recording " + recordings.replaying() + ": Space pauses, Esc ends it.";
  }

  // ---- recorded play ----
  const recordSwitch = document.getElementById("record");
  const recordingList = document.getElementById("recording-list");
  function showRecordings() {
    recordingList.textContent = "";
    recordings.list().forEach(function (recording) {
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.textContent = recording.name;
      link.href = "#";
      link.addEventListener("click", function (event) {
        event.preventDefault();
        download(recording.name, recording.bytes);
        backToGame();
      });
      item.appendChild(link);
      recordingList.appendChild(item);
    });
  }
  if (recordings !== null) {
    recordings.onChange(showRecordings);
    recordSwitch.checked = recordings.switchOn();
    recordSwitch.addEventListener("change", function () {
      recordings.setSwitch(recordSwitch.checked);
      // A game being recorded is kept or not by the switch at its end.
      const thisGame = recordings.recordingThis();
      if (recordSwitch.checked) {
        say(thisGame ? "Record is on: this game is kept in Your recordings when it ends."
                     : "Record is on: games are kept in Your recordings from the next start.", false);
      } else {
        say("Record is off: " + (thisGame ? "this game and the next ones are" : "games are") +
            " not kept.", false);
      }
    });
  }

  const upload = document.getElementById("upload");
  // No file of the game comes near this; a bigger one is not read at all.
  const kLargestUpload = 1 << 20;
  // The largest recording a reader takes (recording_format.h).
  const kLargestRecording = 256 << 20;
  const isRecording = function (file) { return /\.emrec$/i.test(file.name); };

  // The program's check of an uploaded recording, as a replay's start
  // checks the file: the message is the desktop's for the same file.
  function checkRecording(file) {
    if (file.size > kLargestRecording) {
      return Promise.resolve({ ok: false, text: file.name + ": too large for a recording" });
    }
    return file.arrayBuffer().then(function (buffer) {
      const bytes = new Uint8Array(buffer);
      const messageBytes = 512;
      const dataPointer = Module._malloc(bytes.length > 0 ? bytes.length : 1);
      const messagePointer = Module._malloc(messageBytes);
      Module.HEAPU8.set(bytes, dataPointer);
      const good = Module._WebCheckRecording(dataPointer, bytes.length, messagePointer, messageBytes);
      const message = Module.UTF8ToString(messagePointer);
      Module._free(dataPointer);
      Module._free(messagePointer);
      return good ? { ok: true, name: file.name, recording: bytes,
                      text: "Playing the recording " + file.name + "." }
                  : { ok: false, text: file.name + ": " + message };
    });
  }

  function uploadOne(file) {
    if (isRecording(file)) return checkRecording(file);
    if (recordings !== null && recordings.replaying() !== null) {
      return Promise.resolve({ ok: false, text: file.name + " refused: the page is playing a " +
                               "recording; press Enter when it has ended, then upload it." });
    }
    if (file.size > kLargestUpload) {
      return Promise.resolve({ ok: false, text: file.name + " refused: " + file.size +
                               " bytes is more than the page takes (1 MiB)." });
    }
    return file.arrayBuffer().then(function (buffer) {
      const bytes = new Uint8Array(buffer);
      const nameBytes = new TextEncoder().encode(file.name);
      const messageBytes = 512;
      const namePointer = Module._malloc(nameBytes.length + 1);
      const dataPointer = Module._malloc(bytes.length > 0 ? bytes.length : 1);
      const messagePointer = Module._malloc(messageBytes);
      Module.HEAPU8.set(nameBytes, namePointer);
      Module.HEAPU8[namePointer + nameBytes.length] = 0;
      Module.HEAPU8.set(bytes, dataPointer);
      const taken = Module._WebUploadFile(namePointer, dataPointer, bytes.length, messagePointer,
                                          messageBytes);
      const message = Module.UTF8ToString(messagePointer);
      Module._free(namePointer);
      Module._free(dataPointer);
      Module._free(messagePointer);
      EchoMaze.files.check();
      return taken ? { ok: true, text: file.name + " uploaded: the game uses it from its next start." }
                   : { ok: false, text: file.name + " refused: " + message };
    });
  }
  if (upload !== null) {
    upload.addEventListener("change", function () {
      // The game's files first; a good recording then plays from a new start.
      const chosen = Array.prototype.slice.call(upload.files).sort(function (a, b) {
        return Number(isRecording(a)) - Number(isRecording(b));
      });
      upload.value = "";
      chosen.reduce(function (done, file) {
        return done.then(function (said) {
          return uploadOne(file).then(function (result) { return said.concat([result]); });
        });
      }, Promise.resolve([])).then(function (results) {
        const replay = results.filter(function (r) { return r.recording !== undefined; }).pop();
        say(results.map(function (r) { return r.text; }).join(" "),
            results.some(function (r) { return !r.ok; }));
        backToGame();
        if (replay === undefined) return;
        recordings.choose(replay.name, replay.recording).catch(function (error) {
          say("The recording cannot be played here: " + error.message + ".", true);
        });
      });
    });
  }

  // ---- the program, while this page has the game ----
  function play() {
    describe();
    EchoMaze.files.start(Module, EchoMaze.tabs.playing);
  }

  // The game went to another tab: the program stays where it waits, its
  // keys, sound and files stop here.
  function gone() {
    EchoMaze.waits.stop();
    EchoMaze.keys.connect(null);
    EchoMaze.speaker.stop();
    if (upload !== null) upload.disabled = true;
    list.textContent = "";
    say("", false);
    describe();
  }

  window.Module = {
    preRun: [function () {
      EchoMaze.files.prepare(Module);
      EchoMaze.tabs.begin(play, gone);
      describe();
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      EchoMaze.keys.connect({
        WebKeyDown: Module._WebKeyDown,
        WebKeyUp: Module._WebKeyUp,
        WebReleaseAllKeys: Module._WebReleaseAllKeys,
      });
      if (upload !== null && EchoMaze.tabs.playing()) upload.disabled = false;
      if (recordings !== null && recordings.replaying() !== null) say(replayControls(), false);
    },
    onAbort: function (what) { say("The program stopped: " + what, true); },
  };
  backToGame();

  // ---- offline: the service worker keeps this build of the site ----
  // A new build it found waits until this page has all of its own files (the
  // program's .wasm among them), so no page ever runs on files of two builds.
  function loadedWhole() {
    return document.readyState === "complete" &&
      performance.getEntriesByType("resource").some(function (entry) {
        return entry.name.endsWith("/" + program + ".wasm") && entry.responseEnd > 0;
      });
  }
  function activateWhenLoaded(worker) {
    if (!loadedWhole()) {
      setTimeout(function () { activateWhenLoaded(worker); }, 200);
      return;
    }
    worker.postMessage("activate");
  }
  function watchForBuilds(registration) {
    if (registration.waiting !== null && navigator.serviceWorker.controller !== null) {
      activateWhenLoaded(registration.waiting);
    }
    registration.addEventListener("updatefound", function () {
      const worker = registration.installing;
      if (worker === null) return;
      worker.addEventListener("statechange", function () {
        if (worker.state !== "installed") return;
        // The first build a browser sees activates at once; a newer one here.
        if (navigator.serviceWorker.controller !== null) {
          activateWhenLoaded(worker);
          say("A new version of Echo Maze is ready: it starts the next time this page is loaded.",
              false);
        }
      });
    });
  }
  if ("serviceWorker" in navigator) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").then(watchForBuilds, function (error) {
        console.warn("Echo Maze: no offline play: " + (error && error.message ? error.message : error));
      });
    });
  }
})();
