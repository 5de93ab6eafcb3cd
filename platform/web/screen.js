// The display in the page: the machine's pictures on a canvas of the mode's
// own size, scaled by whole steps (CSS pixelated scaling) and letterboxed in
// black; the text screen drawn from text memory.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.screen = (function () {
  const kTextWidth = 720, kTextHeight = 400, kCellWidth = 9, kCellHeight = 16;
  // The 16 colours of the VGA text mode.
  const kTextColours = [
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"];

  let canvas = null, context = null, box = null;
  let width = 0, height = 0;
  let image = null, imageBuffer = null, imagePointer = 0;
  // For the tests and the figures: when each refresh was shown and its
  // number, when the first one was, and when the first picture with anything
  // on it came.
  const refreshTimes = [], refreshNumbers = [];
  let firstRefreshMs = -1, firstPictureMs = -1;
  let textLines = [];

  function attach(canvasElement, boxElement) {
    canvas = canvasElement;
    box = boxElement;
    context = canvas.getContext("2d", { alpha: false });
    window.addEventListener("resize", fit);
    document.addEventListener("fullscreenchange", fit);
    mode(0, 0);
  }

  // The largest whole-number scale that fits the box; when even 1x does not
  // fit, the largest size of the same proportions that does.
  function fit() {
    if (canvas === null) return;
    const availableWidth = box.clientWidth, availableHeight = box.clientHeight;
    let scale = Math.floor(Math.min(availableWidth / canvas.width, availableHeight / canvas.height));
    if (scale < 1) scale = Math.min(availableWidth / canvas.width, availableHeight / canvas.height);
    if (!(scale > 0)) scale = 1;
    canvas.style.width = Math.floor(canvas.width * scale) + "px";
    canvas.style.height = Math.floor(canvas.height * scale) + "px";
  }

  function mode(newWidth, newHeight) {
    width = newWidth;
    height = newHeight;
    canvas.width = width > 0 ? width : kTextWidth;
    canvas.height = height > 0 ? height : kTextHeight;
    context.fillStyle = "#000";
    context.fillRect(0, 0, canvas.width, canvas.height);
    image = null;
    fit();
  }

  function anythingDrawn(pixels) {
    const words = new Uint32Array(pixels.buffer, pixels.byteOffset, pixels.length >> 2);
    for (let i = 0; i < words.length; ++i) {
      if (words[i] !== 0xff000000) return true;
    }
    return false;
  }

  function picture(heap, pointer, pictureWidth, pictureHeight, refresh) {
    const now = performance.now();
    if (refreshTimes.length < 1000000) {
      refreshTimes.push(now);
      refreshNumbers.push(refresh);
    }
    if (firstRefreshMs < 0) firstRefreshMs = now;
    if (pointer === 0) return;
    // A view of the machine's memory, made anew when the memory grew.
    if (image === null || imageBuffer !== heap.buffer || imagePointer !== pointer) {
      const bytes = new Uint8ClampedArray(heap.buffer, pointer, pictureWidth * pictureHeight * 4);
      image = new ImageData(bytes, pictureWidth, pictureHeight);
      imageBuffer = heap.buffer;
      imagePointer = pointer;
    }
    context.putImageData(image, 0, 0);
    if (firstPictureMs < 0 && anythingDrawn(image.data)) firstPictureMs = performance.now();
  }

  function text(cells, cp852, cursorStart, cursorEnd) {
    if (width > 0) return;
    context.fillStyle = "#000";
    context.fillRect(0, 0, kTextWidth, kTextHeight);
    context.font = "15px monospace";
    context.textBaseline = "middle";
    context.textAlign = "center";
    const lines = [];
    for (let row = 0; row < 25; ++row) {
      let line = "";
      for (let column = 0; column < 80; ++column) {
        const cell = (row * 80 + column) * 2;
        const character = String.fromCodePoint(cp852[cells[cell]] || 32);
        const attribute = cells[cell + 1];
        const x = column * kCellWidth, y = row * kCellHeight;
        context.fillStyle = kTextColours[(attribute >> 4) & 7];
        context.fillRect(x, y, kCellWidth, kCellHeight);
        if (character !== " ") {
          context.fillStyle = kTextColours[attribute & 15];
          context.fillText(character, x + kCellWidth / 2, y + kCellHeight / 2);
        }
        line += character;
      }
      lines.push(line.replace(/\s+$/, ""));
    }
    textLines = lines;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (box.requestFullscreen) {
      box.requestFullscreen().catch(function () {});
    }
  }

  return {
    attach: attach, mode: mode, picture: picture, text: text, fit: fit,
    toggleFullscreen: toggleFullscreen,
    refreshTimes: refreshTimes,
    // Refreshes the display passed over between from and to (ms): the
    // program came to its retrace wait too late for them.
    missedRefreshes: function (from, to) {
      let missed = 0;
      for (let i = 1; i < refreshTimes.length; ++i) {
        if (refreshTimes[i] < from || refreshTimes[i] > to) continue;
        if (refreshNumbers[i] > refreshNumbers[i - 1] + 1) {
          missed += refreshNumbers[i] - refreshNumbers[i - 1] - 1;
        }
      }
      return missed;
    },
    firstRefreshMs: function () { return firstRefreshMs; },
    firstPictureMs: function () { return firstPictureMs; },
    textLines: function () { return textLines.slice(); },
  };
})();
