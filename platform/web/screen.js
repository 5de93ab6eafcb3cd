// The display in the page: the machine's pictures on a canvas of the mode's
// own size, scaled by whole steps (CSS pixelated scaling) and letterboxed in
// black; the text screen comes as the machine's 720 x 400 text picture.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.screen = (function () {
  // The text picture's size (platform/common/text_picture.h).
  const kTextWidth = 720, kTextHeight = 400;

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

  // The text screen's lines as text (its picture comes as any other).
  function text(cells, cp852) {
    const lines = [];
    for (let row = 0; row < 25; ++row) {
      let line = "";
      for (let column = 0; column < 80; ++column) {
        line += String.fromCodePoint(cp852[cells[(row * 80 + column) * 2]] || 32);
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
