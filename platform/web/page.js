// The page around the program: starts it (the game, or setup for the page
// whose body says data-program="setup"), the fullscreen button, the player's
// files to download and, on the game's page, maps and VESK.CFG to upload.
"use strict";
window.EchoMaze = window.EchoMaze || {};
(function () {
  const program = document.body.dataset.program || "game";
  const status = document.getElementById("status");
  let exitCode = null;
  let failure = "";  // why the program stopped, when it said

  function say(text, isError) {
    status.textContent = text;
    status.className = isError ? "error" : "";
  }

  EchoMaze.page = {
    program: program,
    exitCode: function () { return exitCode; },
    ended: function (code) {
      exitCode = code;
      EchoMaze.keys.connect(null);
      say((failure === "" ? "" : failure + (/[.!?]$/.test(failure) ? " " : ". ")) +
          (program === "setup" ? "Setup has ended" : "The game has ended") +
          (code === 0 ? "." : " (exit code " + code + ").") + " Press Enter to start again.",
          code !== 0);
    },
    failure: function (message) {
      failure = message;
      say(message, true);
    },
    keyAfterEnd: function (event) {
      if (exitCode === null) return false;
      if (event.code === "Enter" && !event.repeat) location.reload();
      return true;
    },
  };

  const canvas = document.getElementById("screen");
  EchoMaze.screen.attach(canvas, document.getElementById("display"));
  EchoMaze.keys.attach();

  function backToGame() { canvas.focus(); }

  document.getElementById("fullscreen").addEventListener("click", function () {
    EchoMaze.screen.toggleFullscreen();
    backToGame();
  });

  // ---- the player's files ----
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
        const blob = new Blob([EchoMaze.files.readFile(name)], { type: "application/octet-stream" });
        const url = URL.createObjectURL(blob);
        const save = document.createElement("a");
        save.href = url;
        save.download = name;
        document.body.appendChild(save);
        save.click();
        save.remove();
        setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
        backToGame();
      });
      item.appendChild(link);
      list.appendChild(item);
    });
  }
  EchoMaze.files.onChange(showFiles);

  const upload = document.getElementById("upload");
  // No file of the game comes near this; a bigger one is not read at all.
  const kLargestUpload = 1 << 20;
  function uploadOne(file) {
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
      const chosen = Array.prototype.slice.call(upload.files);
      upload.value = "";
      chosen.reduce(function (done, file) {
        return done.then(function (said) {
          return uploadOne(file).then(function (result) { return said.concat([result]); });
        });
      }, Promise.resolve([])).then(function (results) {
        say(results.map(function (r) { return r.text; }).join(" "),
            results.some(function (r) { return !r.ok; }));
        backToGame();
      });
    });
  }

  // ---- the program ----
  window.Module = {
    preRun: [function () { EchoMaze.files.load(Module); }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      EchoMaze.keys.connect({
        WebKeyDown: Module._WebKeyDown,
        WebKeyUp: Module._WebKeyUp,
        WebReleaseAllKeys: Module._WebReleaseAllKeys,
      });
      if (upload !== null) upload.disabled = false;
    },
    onAbort: function (what) { say("The program stopped: " + what, true); },
  };
  backToGame();
})();
