// The page's detection worker (its own script, ravok-detector.js, with the detector's
// WebAssembly, whose file the page names as the worker's name): the page posts {targets: [{width, height, widthMetres, heightMetres, pixels}]}
// once, then {frame: {number, wanted, width, height, pixels}} whenever it wants a frame
// searched; the worker answers {ready, targets, ms} and {found: {number, ms, records, pixels}},
// the records raw Detection bytes and the frame's buffer handed back for the next frame. Every
// buffer travels as a transferable: nothing is copied between the threads.
var Module = {
  // The page names the build's file of the detector's code as the worker's name.
  locateFile: function (path) {
    return path.endsWith('.wasm') && self.name ? self.name : path;
  },
  onRuntimeInitialized: function () {
    self.ravokReady = true;
    (self.ravokWaiting || []).forEach(ravokTake);
    self.ravokWaiting = [];
  },
};

function ravokTake(message) {
  if (message.targets) {
    const start = performance.now();
    for (const target of message.targets) {
      const at = Module._ravok_detector_picture(target.width, target.height, target.widthMetres,
                                                target.heightMetres);
      HEAPU8.set(new Uint8Array(target.pixels), at);
    }
    const count = Module._ravok_detector_build();
    self.postMessage({ ready: true, targets: count, ms: performance.now() - start });
    return;
  }
  const frame = message.frame;
  const start = performance.now();
  const at = Module._ravok_detector_frame(frame.width, frame.height);
  HEAPU8.set(new Uint8Array(frame.pixels), at);
  const count = Module._ravok_detector_detect(frame.number, frame.wanted >>> 0);
  const size = Module._ravok_detector_record_size();
  const records = HEAPU8.slice(Module._ravok_detector_found(),
                               Module._ravok_detector_found() + count * size).buffer;
  self.postMessage({ found: { number: frame.number, ms: performance.now() - start, records,
                              pixels: frame.pixels } }, [records, frame.pixels]);
}

self.onmessage = function (event) {
  if (self.ravokReady) ravokTake(event.data);
  else (self.ravokWaiting = self.ravokWaiting || []).push(event.data);
};
